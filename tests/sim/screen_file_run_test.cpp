// One run of a screen file: the monitor while the viewer waits and after it
// exits, its exit code and console; the entry capture on its own.
#include "sim/screen_file_run.h"

#include <gtest/gtest.h>

#include "support/viewer_runs.h"

namespace {

sim::ScreenFileRun run_of(const std::vector<u8>& file, std::string tail, std::vector<sim::ScriptedKey> keys) {
    sim::ScreenFileRun run;
    run.file = file;
    run.command_tail = std::move(tail);
    run.keys = std::move(keys);
    return run;
}

TEST(ScreenFileRun, ShowsTheScreenWhileWaitingAndTheDisplayItRestores) {
    const std::vector<u8> file = testing_support::text_screen_file(80, 25);
    sim::ScreenFileRun run = run_of(file, " /KYN", sim::parse_key_script("xn"));
    int waits = 0;
    run.on_wait = [&](const sim::Snapshot& shown) {
        ++waits;
        EXPECT_TRUE(shown.visible);
    };
    const sim::RunShown shown = sim::run_screen_file(run);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(shown.exit_code, 2);
    ASSERT_TRUE(shown.waiting);
    EXPECT_NE(shown.waiting->video, shown.after.video) << "the screen is put back at exit";
    EXPECT_FALSE(shown.trace.events().empty());
}

TEST(ScreenFileRun, LiveFrontEndGetsTheLoadedMachine) {
    const std::vector<u8> file = testing_support::text_screen_file(80, 25);
    sim::ScreenFileRun run = run_of(file, " /N", {});
    bool live = false;
    run.live = [&](sim::Machine& machine) { live = machine.viewer_segment() != 0; };
    const sim::RunShown shown = sim::run_screen_file(run);
    EXPECT_TRUE(live) << "the front end gets the loaded machine";
    EXPECT_EQ(shown.exit_code, 0);
    EXPECT_TRUE(shown.after.visible) << "/N leaves the screen showing";
}

TEST(ScreenFileRun, RefusalIsTheViewersExitCodeAndMessage) {
    const std::vector<u8> file = testing_support::text_screen_file(80, 25);
    sim::ScreenFileRun run = run_of(file, " /T0", {});
    const sim::RunShown shown = sim::run_screen_file(run);
    EXPECT_EQ(shown.exit_code, 255);
    EXPECT_NE(shown.console.find("Timer value out of range (1-3600)."), std::string::npos) << shown.console;
}

TEST(EntryCapture, RecordsTheDisplayFoundAndChecksTheHeadersVesaMode) {
    const std::vector<u8> file = testing_support::text_screen_file(80, 25);
    sim::MachineConfig hercules;
    hercules.video = sim::video_preset("hercules");
    const sim::EntryCapture mono = sim::capture_entry(file, hercules);
    EXPECT_EQ(mono.state.crtc_port, 0x3B4);
    EXPECT_EQ(mono.state.video_seg, 0xB000);
    EXPECT_EQ(mono.header.vesa_mode, 0);

    sim::MachineConfig svga;
    svga.video = sim::video_preset("svga");
    EXPECT_EQ(sim::capture_entry(file, svga, 0x109).header.vesa_mode, 0x109);
    svga.video.vbe.mode(0x109).supported = false;
    EXPECT_EQ(sim::capture_entry(file, svga, 0x109).header.vesa_mode, 0) << "a mode the display lacks is cleared";
}

}  // namespace
