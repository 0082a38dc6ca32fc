// The DOS build of the viewer under emulation: what ends a run that the host
// build could not have made. The scenario table runs it beside the host
// build (scenario_twins_test.cpp).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/dos/dos_image.h"
#include "sim/emulated_run.h"
#include "sim/run_error.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

TEST(EmulatedRun, UnservedInterruptEndsTheRun) {
    // A file whose code is "int 3": the viewer never calls anything but
    // 10h, 16h, 1Ah and 21h.
    std::vector<u8> file = text_screen_file();
    constexpr std::size_t word = writer::SEGMENT_FILE_OFFSET + writer::DOS_CODE_PARAGRAPHS_WORD;
    u16 paragraphs = static_cast<u16>(file[word] | file[word + 1] << 8);
    file[writer::SEGMENT_FILE_OFFSET + paragraphs * 16u] = 0xCC;
    auto machine = loaded_machine(file, "");
    try {
        sim::run_emulated(*machine);
        FAIL() << "the run went on";
    } catch (const sim::RunError& e) {
        EXPECT_EQ(std::string(e.what()),
                  fmt::format("the viewer called INT 03h at {:04X}:0000", machine->viewer_segment() + paragraphs));
    }
}

}  // namespace
