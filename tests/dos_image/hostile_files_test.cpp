// Files that no writer makes, whose fields would have the viewer call the
// BIOS with values no BIOS accepts: both builds go round them alike.

#include <gtest/gtest.h>

#include <vector>

#include "sim/emulated_run.h"
#include "sim/video/config.h"
#include "support/stored_screens.h"
#include "support/viewer_runs.h"
#include "writer/bytes.h"
#include "writer/layout.h"

using namespace testing_support;

namespace {

// The service each call asks for: the registers beyond AH are not all
// defined alike by the two builds.
struct Call {
    u8 number, ah;
    friend bool operator==(const Call&, const Call&) = default;
};

struct BuildRun {
    sim::RunResult result;
    std::vector<Call> calls;
    bool font_loaded = false;
};

BuildRun run(const std::vector<u8>& file, sim::RunResult (*build)(sim::Machine&)) {
    sim::MachineConfig config;
    config.video = sim::video_preset("vga");
    auto machine = loaded_machine(file, "/T1", config);
    BuildRun r{build(*machine), {}};
    for (const sim::TraceEvent& e : machine->trace().events()) {
        if (e.kind != sim::TraceEvent::Kind::interrupt) continue;
        r.calls.push_back({e.number, static_cast<u8>(e.in.ax >> 8)});
        r.font_loaded |= e.number == 0x10 && e.in.ax == 0x1110;
    }
    return r;
}

sim::RunResult host(sim::Machine& machine) { return machine.run(); }

// A set size of 00FFh: height 0. DOSBox's INT 10h AX=1110h divides by the
// height, so the font counts as none; the data still follows its 255 bytes.
TEST(HostileFiles, FontOfHeightZeroIsNoFont) {
    std::vector<u8> file = screen_file(with_fonts(patterned_text_screen(), 1));
    const std::size_t fonts = writer::BLOCK_FILE_OFFSET + 4 + writer::get16(file, writer::BLOCK_FILE_OFFSET + 2);
    ASSERT_EQ(writer::get16(file, fonts), 0x0100);
    writer::put16(file, fonts, 0x00FF);
    file.erase(file.begin() + static_cast<std::ptrdiff_t>(fonts + 4));
    const BuildRun core = run(file, host), image = run(file, sim::run_emulated);
    for (const BuildRun* r : {&core, &image}) {
        EXPECT_EQ(r->result.exit_code, 0);
        EXPECT_FALSE(r->font_loaded);
    }
    EXPECT_EQ(image.result.console, core.result.console);
    EXPECT_EQ(image.calls, core.calls);
}

}  // namespace
