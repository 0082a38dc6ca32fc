// Code that a screen file's own viewer never runs, under --run image: each
// thing the simulated PC cannot do ends the run with one line that says what
// and where, never a crash or a hang.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sim/emulated_run.h"
#include "sim/run_error.h"
#include "support/viewer_runs.h"
#include "writer/layout.h"

using namespace testing_support;

namespace {

// The viewer's start-up code, where the entry jump goes.
constexpr u16 START_UP = 0x014C;

struct ForeignCase {
    const char* name;
    std::vector<u8> code;  // in place of the viewer's start-up code
    std::string message;   // {at} stands for the address of the code's instruction at `offset`
    u16 offset = 0;
    bool still_running = false;
};

const ForeignCase CASES[] = {
    {"dos_function_it_lacks", {0xB4, 0x40, 0xCD, 0x21},
     "the viewer called INT 21h function 40h, which the simulated DOS does not have (at {at})", 2},
    {"bios_teletype", {0xB8, 0x41, 0x0E, 0xCD, 0x10},
     "the viewer called INT 10h function 0Eh, which the simulated video BIOS does not have (at {at})", 3},
    {"keyboard_read", {0x31, 0xC0, 0xCD, 0x16},
     "the viewer called INT 16h function 00h, which the simulated keyboard BIOS does not have (at {at})", 2},
    {"far_jump_to_the_rom", {0xEA, 0xF0, 0xFF, 0x00, 0xF0},
     "the viewer's code went to FFFF0h, outside the memory it owns, at F000:FFF0"},
    {"write_to_the_vectors", {0x31, 0xC0, 0x8E, 0xD8, 0xC6, 0x06, 0x20, 0x00, 0x12},
     "the viewer wrote 12h to 00020h, outside the memory it owns (at {at})", 4},
    {"invalid_opcode", {0x0F, 0x0B}, "the viewer's code faulted (exception 6) at {at}"},
    // cli, then a loop on the tick word: the clock cannot move.
    {"waits_on_a_stopped_clock", {0xFA, 0x31, 0xC0, 0x8E, 0xD8, 0xA1, 0x6C, 0x04, 0xEB, 0xFB},
     "the viewer is still running after 100000 ticks (at {at})", 5, true},
};

std::vector<u8> file_with_code(const std::vector<u8>& code) {
    std::vector<u8> file = text_screen_file();
    std::copy(code.begin(), code.end(), file.begin() + static_cast<std::ptrdiff_t>(writer::SEGMENT_FILE_OFFSET + START_UP));
    return file;
}

class ForeignCode : public testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignCode, EndsTheRunWithWhatAndWhere) {
    const ForeignCase& c = GetParam();
    auto machine = loaded_machine(file_with_code(c.code));
    std::string expected = c.message;
    if (const std::size_t at = expected.find("{at}"); at != std::string::npos)
        expected.replace(at, 4, fmt::format("{:04X}:{:04X}", machine->viewer_segment(), START_UP + c.offset));
    try {
        sim::run_emulated(*machine);
        FAIL() << "the run went on";
    } catch (const sim::StillRunningError& e) {
        EXPECT_TRUE(c.still_running);
        EXPECT_EQ(e.what(), expected);
    } catch (const sim::RunError& e) {
        EXPECT_FALSE(c.still_running);
        EXPECT_EQ(e.what(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Code, ForeignCode, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
