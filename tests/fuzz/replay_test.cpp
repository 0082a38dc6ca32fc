// The fuzz targets on their seeds and on every input that once found a
// fault (regressions/<target>/), so that both keep passing in ordinary
// builds. A target that finds a fault aborts the test program.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "seeds/seeds.h"
#include "targets.h"

namespace {

std::vector<u8> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> target_names() {
    std::vector<std::string> names;
    for (const fuzz::Target& target : fuzz::all_targets()) names.emplace_back(target.name);
    return names;
}

class FuzzTarget : public ::testing::TestWithParam<std::string> {};

// Seeds that the target refuses early would leave the fuzzer outside.
TEST_P(FuzzTarget, TakesItsSeedsAsMeant) {
    const std::vector<fuzz::Seed> seeds = fuzz::seeds_for(GetParam());
    ASSERT_FALSE(seeds.empty());
    for (const fuzz::Seed& seed : seeds) EXPECT_EQ(fuzz::target_named(GetParam())(seed.bytes), seed.taken) << seed.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzTarget, ::testing::ValuesIn(target_names()),
                         [](const auto& info) { return info.param; });

// regressions/<target>/<input>: a folder that names no target aborts too,
// and one without inputs fails.
TEST(FuzzRegressions, EveryKeptInputPasses) {
    const std::filesystem::path root = std::filesystem::path(VITRINE_SOURCE_DIR) / "tests/fuzz/regressions";
    ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
    std::size_t ran = 0;
    for (const auto& folder : std::filesystem::directory_iterator(root)) {
        if (!folder.is_directory()) continue;
        const fuzz::TargetFunction run = fuzz::target_named(folder.path().filename().string());
        std::size_t inputs = 0;
        for (const auto& input : std::filesystem::directory_iterator(folder.path())) {
            SCOPED_TRACE(input.path().string());
            run(file_bytes(input.path()));
            ++inputs;
        }
        EXPECT_GT(inputs, 0u) << folder.path() << " holds no input";
        ran += inputs;
    }
    EXPECT_GT(ran, 0u) << "no kept input in " << root;
    RecordProperty("inputs", static_cast<int>(ran));
    std::printf("%zu kept inputs ran\n", ran);
}

}  // namespace
