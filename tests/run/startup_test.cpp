// Start-up, memory, Ctrl-Break and the program-name prefix.

#include <gtest/gtest.h>

#include "sim/run_error.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

u16 program_paragraphs(const std::vector<u8>& file) {
    u16 pages = static_cast<u16>(file[4] | file[5] << 8);
    return static_cast<u16>(pages * 32 + 64);
}

sim::MachineConfig with_free_paragraphs(u16 paragraphs) {
    sim::MachineConfig config;
    config.dos.free_paragraphs = paragraphs;
    config.dos.break_checking = true;
    return config;
}

TEST(Startup, ResizesTheProgramBlockAndMovesTheStackIntoAZeroedWorkBlock) {
    std::vector<u8> file = text_screen_file();
    auto machine = loaded_machine(file, "/N");
    machine->run();
    EXPECT_EQ(machine->dos().program_block_paragraphs(), program_paragraphs(file));
    ASSERT_GE(machine->dos().allocated_blocks().size(), 1u);
    auto work = machine->dos().allocated_blocks()[0];
    EXPECT_EQ(work.paragraphs, 0x0940);
    EXPECT_EQ(record(*machine).work_seg, work.segment + 0x40);
    EXPECT_EQ(machine->stack_segment(), work.segment);
    EXPECT_EQ(machine->stack_pointer(), 0x0400);
    // Zero but for the decoded 80 x 25 screen at the start of the WorkArea.
    u32 base = sim::linear_address(work.segment, 0);
    for (u32 i = 0; i < 0x9400; ++i) {
        if (i >= 0x400 && i < 0x400 + 4000) continue;
        ASSERT_EQ(machine->memory().get(base + i), 0) << "work block byte " << i;
    }
}

struct MemoryCase {
    const char* name;
    int free_paragraphs_beyond_program;  // relative to the resized program block
};

class MemoryError : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryError, PrintsTheMessageAndLeavesCtrlBreakAlone) {
    std::vector<u8> file = text_screen_file();
    u16 free = static_cast<u16>(program_paragraphs(file) + GetParam().free_paragraphs_beyond_program);
    auto machine = loaded_machine(file, "", with_free_paragraphs(free));
    sim::RunResult result = machine->run();
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.console, "\rSCREEN.EXE: \rNot enough memory.");
    EXPECT_TRUE(machine->dos().break_checking());
    EXPECT_TRUE(calls(*machine, 0x21, 0x3301).empty());
    EXPECT_TRUE(calls(*machine, 0x21, 0x3300).empty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, MemoryError, ::testing::Values(
    MemoryCase{"resize_refused", -1},
    MemoryCase{"work_block_refused", 1 + 0x0940 - 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The work block and the header paragraph in front of it.
TEST(Startup, EnoughMemoryForTheWorkBlockExactly) {
    std::vector<u8> file = text_screen_file();
    auto machine = loaded_machine(file, "/N", with_free_paragraphs(static_cast<u16>(program_paragraphs(file) + 1 + 0x0940)));
    EXPECT_EQ(machine->run().exit_code, 0);
}

TEST(CtrlBreak, IsOffWhileTheScreenShowsAndBackOnAtTheEnd) {
    sim::MachineConfig config;
    config.dos.break_checking = true;
    auto machine = loaded_machine(text_screen_file(), "/N", config);
    machine->run();
    auto sets = calls(*machine, 0x21, 0x3301);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].in.dx & 0xFF, 0);
    EXPECT_EQ(sets[1].in.dx & 0xFF, 1);
    EXPECT_EQ(record(*machine).saved_break, 1);
    EXPECT_TRUE(machine->dos().break_checking());
    // Off before the first look at the clock, back on only at the exit.
    const auto& events = machine->trace().events();
    auto position = [&](const sim::TraceEvent& e) {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].number == e.number && events[i].in.ax == e.in.ax && events[i].in.dx == e.in.dx) return i;
        return events.size();
    };
    EXPECT_LT(position(sets[0]), position(calls(*machine, 0x1A, 0x0000).front()));
    EXPECT_EQ(position(sets[1]), events.size() - 2);
}

struct PrefixCase {
    const char* name;
    u8 dos_major;
    bool file_found;
    const char* program_path;
    const char* console;
};

class Prefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(Prefix, NamesTheProgramFromDos3On) {
    const PrefixCase& c = GetParam();
    std::vector<u8> file = text_screen_file();
    sim::MachineConfig config = with_free_paragraphs(static_cast<u16>(program_paragraphs(file) - 1));
    config.dos.major = c.dos_major;
    config.dos.minor = 0;
    config.dos.program_file_found = c.file_found;
    sim::Machine machine(config);
    machine.load(file, "", c.program_path);
    EXPECT_EQ(machine.run().console, c.console);
}

INSTANTIATE_TEST_SUITE_P(Dos, Prefix, ::testing::Values(
    PrefixCase{"dos2", 2, true, "C:\\SCREEN.EXE", "\rNot enough memory."},
    PrefixCase{"dos3", 3, true, "C:\\SCREEN.EXE", "\rSCREEN.EXE: \rNot enough memory."},
    PrefixCase{"deep_path", 5, true, "C:\\DOS\\MENUS\\MAIN.EXE", "\rMAIN.EXE: \rNot enough memory."},
    PrefixCase{"file_not_found", 6, false, "C:\\SCREEN.EXE", "\rNot enough memory."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST(MemoryGuard, AWriteOutsideTheProgramsBlocksFailsTheRun) {
    auto machine = loaded_machine(text_screen_file());
    try {
        run_routine(*machine, [] { platform::poke8(0x0500, 0x0010, 0x12); });
        FAIL() << "the write should fail the run";
    } catch (const sim::RunError& e) {
        EXPECT_STREQ(e.what(), "the viewer wrote 12h to 05010h, outside the memory it owns");
    }
}

}  // namespace
