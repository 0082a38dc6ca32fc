// Writes each fuzz target's seeds into DIR/<target>/, one file a seed.
// Usage: make_fuzz_corpus DIR

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "seeds/seeds.h"
#include "targets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const fuzz::Target& target : fuzz::all_targets()) {
        const std::filesystem::path dir = root / std::string(target.name);
        std::filesystem::create_directories(dir);
        for (const fuzz::Seed& seed : fuzz::seeds_for(target.name)) {
            std::ofstream out(dir / seed.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
            if (!out) {
                std::fprintf(stderr, "make_fuzz_corpus: cannot write %s\n", (dir / seed.name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
