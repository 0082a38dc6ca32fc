// The 8086 viewer under emulation: what ends a run that the host build
// could not have made. The scenario table runs it beside the host build
// (scenario_twins_test.cpp).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sim/emulated_run.h"
#include "sim/run_error.h"
#include "writer/layout.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

TEST(EmulatedRun, UnservedInterruptEndsTheRun) {
    // A file whose start-up code is "int 3": the viewer never calls anything
    // but 10h, 16h, 1Ah and 21h.
    std::vector<u8> file = text_screen_file();
    constexpr u16 START_UP = 0x014C;
    file[writer::SEGMENT_FILE_OFFSET + START_UP] = 0xCC;
    auto machine = loaded_machine(file, "");
    try {
        sim::run_emulated(*machine);
        FAIL() << "the run went on";
    } catch (const sim::RunError& e) {
        EXPECT_EQ(std::string(e.what()),
                  fmt::format("the viewer called INT 03h at {:04X}:{:04X}", machine->viewer_segment(), START_UP));
    }
}

}  // namespace
