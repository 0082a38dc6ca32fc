// The damaged screen files that the tools accept, run under DOS: each comes
// back to the prompt with the display restored and all of DOS's memory
// free again. (Those the tools refuse hang DOS or DOSBox: they are refused
// through every command in tests/cli/damaged_files_test.cpp.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dosbox.h"
#include "run_folder.h"
#include "support/damaged_files.h"

namespace dos_tests {
namespace {

constexpr u16 KEY_X = 0x2D78;
constexpr u16 KEY_TICK = 40;

std::vector<testing_support::DamagedFile> accepted() {
    std::vector<testing_support::DamagedFile> files;
    for (const testing_support::DamagedFile& d : testing_support::damaged_files())
        if (d.refusal.empty()) files.push_back(d);
    return files;
}

class DamagedInDosbox : public InRunFolder<testing_support::DamagedFile> {};

TEST_P(DamagedInDosbox, ReturnsToThePromptWithAllMemoryFree) {
    const DosboxRun run = run_in_dosbox({"vgaonly", GetParam().file, "", {{KEY_TICK, KEY_X}}}, folder_);
    const HarnessDump& dump = run.dump;
    ASSERT_EQ(dump.exec_error, 0);
    EXPECT_EQ(dump.termination_type(), 0);
    EXPECT_EQ(dump.exit_code(), 0);
    EXPECT_EQ(dump.keys_delivered, 1);
    EXPECT_GT(dump.free_before, 0);
    EXPECT_EQ(dump.free_after, dump.free_before) << "paragraphs DOS has free";
    EXPECT_EQ(dump.after.mode(), dump.before.mode());
    EXPECT_EQ(dump.after.bios_word(0x85), dump.before.bios_word(0x85)) << "character height";
}

INSTANTIATE_TEST_SUITE_P(Accepted, DamagedInDosbox, ::testing::ValuesIn(accepted()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace dos_tests
