// Each target's seeds in the layout of its input (see targets/*.cpp).

#include "seeds/seeds.h"

#include <array>

#include "writer/layout.h"

namespace fuzz {

namespace {

std::vector<Seed> prefixed(std::vector<Seed> files, const Bytes& prefix, const std::string& tag = {}) {
    std::vector<Seed> seeds;
    for (const Seed& file : files) {
        Bytes bytes = prefix;
        bytes.insert(bytes.end(), file.bytes.begin(), file.bytes.end());
        seeds.push_back({file.name + tag, bytes, file.taken});
    }
    return seeds;
}

void add(std::vector<Seed>& to, const std::vector<Seed>& more) { to.insert(to.end(), more.begin(), more.end()); }

// From the ScreenHeader on, behind a flag byte and a page count that is not used.
std::vector<Seed> decoder_seeds() {
    std::vector<Seed> seeds;
    for (const Seed& file : screen_files()) {
        Bytes bytes = {0, 0, 0};
        bytes.insert(bytes.end(), file.bytes.begin() + writer::HEADER_FILE_OFFSET, file.bytes.end());
        seeds.push_back({file.name, bytes, file.taken});
    }
    return seeds;
}

std::vector<Seed> option_seeds() {
    struct Tail {
        std::string_view text;
        bool valid;
    };
    constexpr std::array<Tail, 12> TAILS = {{{" /KYN /F\r", true}, {" /T5\r", true}, {" /t1,800 /n\r", true},
                                             {"/T1000,5\r", true}, {" /K\r", true}, {"/F/KYN\r", true},
                                             {" /T0012 /KAB /KCD\r", true}, {" /T5,5/k\\1\\U\\N\r", true},
                                             {"\r", true}, {" /T\r", false}, {" /T3601\r", false},
                                             {" /N/T12345\r", false}}};
    std::vector<Seed> seeds;
    for (std::size_t i = 0; i < TAILS.size(); ++i)
        seeds.push_back({"tail" + std::to_string(i), Bytes(TAILS[i].text.begin(), TAILS[i].text.end()), TAILS[i].valid});
    Bytes full;
    while (full.size() < 127) full.insert(full.end(), {'/', 'K', '/', 'T', '9'});
    full.resize(127);
    seeds.push_back({"no-cr", full});
    return seeds;
}

// Each screen file on a preset of its own, with one of a few tails.
std::vector<Seed> whole_run_seeds() {
    constexpr std::array<std::string_view, 4> TAILS = {" /N", "", " /KYN", " /T1"};
    std::vector<Seed> seeds;
    u8 preset = 0;
    for (const Seed& file : screen_files()) {
        const std::string_view tail = TAILS[preset % TAILS.size()];
        Bytes bytes = {preset, static_cast<u8>(tail.size())};
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        bytes.insert(bytes.end(), file.bytes.begin(), file.bytes.end());
        seeds.push_back({file.name, bytes});
        ++preset;
    }
    return seeds;
}

// The name byte of import_detected that fits each kind: "art.ans", "ART.BIN",
// "art.xb", "art.adf", "art.png", "art.pcb", "art.tnd", "art.idf"; raw
// dumps, named "ART", are never detected.
std::vector<Seed> detected_seeds() {
    std::vector<Seed> seeds;
    add(seeds, prefixed(ansi_art(), {1}, "-ansi"));
    add(seeds, prefixed(bin_art(), {2}, "-bin"));
    add(seeds, prefixed(xbin_art(), {3}, "-xbin"));
    add(seeds, prefixed(adf_art(), {4}, "-adf"));
    add(seeds, prefixed(png_images(), {5}, "-png"));
    add(seeds, prefixed(pcboard_art(), {8}, "-pcboard"));
    add(seeds, prefixed(tundra_art(), {9}, "-tundra"));
    add(seeds, prefixed(idf_art(), {10}, "-idf"));
    for (Seed& seed : prefixed(raw_dumps(), {0}, "-raw")) {
        seed.taken = false;
        seeds.push_back(seed);
    }
    return seeds;
}

// Pictures for the PNG encoder: a screen of 80 x 25 in 9 x 16 cells, a row
// of 4,096 columns of 8 x 1, one cell of 8 x 32.
std::vector<Seed> png_encoder_seeds() {
    struct Picture {
        const char* name;
        u16 columns;
        u8 rows, cell;
    };
    const Picture pictures[] = {{"80x25", 80, 24, 1 | 15 << 1}, {"4096x1", 4096, 0, 0}, {"1x1", 1, 0, 31 << 1}};
    std::vector<Seed> seeds;
    for (const Picture& p : pictures) {
        Bytes bytes = {static_cast<u8>((p.columns - 1) & 0xFF), static_cast<u8>((p.columns - 1) >> 8), p.rows, p.cell};
        for (unsigned i = 0; i < 48 + 600; ++i) bytes.push_back(static_cast<u8>(i * 37 % 251));
        seeds.push_back({p.name, bytes, true});
    }
    return seeds;
}

}  // namespace

std::vector<Seed> seeds_for(std::string_view target) {
    if (target == "screen_file_reader") return screen_files();
    if (target == "screen_decoder") return decoder_seeds();
    if (target == "options") return option_seeds();
    if (target == "whole_run") return whole_run_seeds();
    if (target == "import_detected") return detected_seeds();
    if (target == "import_png") return png_images();
    if (target == "import_psf") return psf_fonts();
    if (target == "png_encoder") return png_encoder_seeds();
    std::vector<Seed> seeds;
    if (target == "import_ansi") {
        add(seeds, prefixed(ansi_art(), {0, 0}));
        add(seeds, prefixed(ansi_art(), {40, 0}, "-40"));
    }
    if (target == "import_bin") {
        add(seeds, prefixed(bin_art(), {0, 0}));
        add(seeds, prefixed(bin_art(), {132, 50}, "-132x50"));
    }
    if (target == "import_raw") {
        // A dump is the screen exactly: each behind its columns and rows.
        add(seeds, prefixed(raw_dumps(), {0, 0}));
        add(seeds, prefixed({raw_dump(80, 43)}, {80, 43}));
        add(seeds, prefixed({raw_dump(132, 50)}, {132, 50}));
    }
    if (target == "import_xbin") {
        add(seeds, prefixed(xbin_art(), {0}, "-xbin"));
        add(seeds, prefixed(xbin_art(), {28}, "-28"));
    }
    if (target == "import_adf") add(seeds, prefixed(adf_art(), {0}, "-adf"));
    if (target == "import_pcboard") {
        add(seeds, prefixed(pcboard_art(), {0, 0}));
        add(seeds, prefixed(pcboard_art(), {40, 50}, "-40x50"));
    }
    if (target == "import_tundra") add(seeds, prefixed(tundra_art(), {0}));
    if (target == "import_idf") add(seeds, prefixed(idf_art(), {0}));
    return seeds;
}

}  // namespace fuzz
