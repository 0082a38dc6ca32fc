// The 8086 viewer's playback on the simulated PC's clock, its instructions
// taking no time or an 8088's: it takes the stream's length at its pace,
// within a tick, shows each change within its character from a start in
// either half of its tick, and ends on the stream's last frame. Its code is
// in played files alone.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/dos86/viewer86.h"
#include "reader/screen_file_verdict.h"
#include "sim/emulated_run.h"
#include "support/played_runs.h"
#include "support/played_streams.h"
#include "writer/screen_file.h"
#include "writer/viewer_region.h"

using namespace testing_support;

namespace {

// An 8088 keeps up with this stream's runs of 60 cells up to about 66,000
// baud (at 115,200 it takes 1.7 times the stream's length): a modem's pace.
TEST(Playback86, TakesTheStreamsLengthAtItsPaceWithinATickAtEitherSpeed) {
    const sim::CpuSpeed fast = sim::CpuSpeed::fast, i8088 = sim::CpuSpeed::i8088;
    const struct {
        const char* name;
        writer::PlayedStream stream;
        sim::CpuSpeed cpu;
    } paced[] = {
        {"typed at 14,400 baud", typed_stream(), fast},
        {"typed at 14,400 baud", typed_stream(), i8088},
        {"typed at 2,400 baud", at_rate(typed_stream(), 240), fast},
        {"typed at 2,400 baud", at_rate(typed_stream(), 240), i8088},
        {"streamed at 115,200 baud", long_stream(), fast},
        {"streamed at 38,400 baud", at_rate(long_stream(), 3840), i8088},
    };
    for (const auto& p : paced) {
        SCOPED_TRACE(fmt::format("{}, {}", p.name, p.cpu == fast ? "fast" : "8088"));
        sim::MachineConfig config;
        config.cpu = p.cpu;
        const PlayedRun run =
            run_played(writer::build_screen_file(played_screen(p.stream)), SCREEN_BYTES, false, config, sim::run_emulated);
        EXPECT_NEAR(run.end_tick - run.start_tick, ticks_of(p.stream.length, p.stream.rate), 1.0);
        EXPECT_EQ(run.last_cells, played_cells(p.stream, 80, 25));
    }
}

// As on the host build: each change within its character of the stream,
// from a start in either half of its tick.
TEST(Playback86, ShowsEachChangeWithinItsCharacterFromEitherHalfOfItsTick) {
    const writer::PlayedStream stream = typed_stream();
    for (const PlayStart& start : PLAY_STARTS) {
        SCOPED_TRACE(start.name);
        const PlayedRun run = run_played(writer::build_screen_file(played_screen(stream)), SCREEN_BYTES, true, {},
                                         start_before_tick(start.before_tick, sim::run_emulated));
        ASSERT_EQ(run.start_phase >= 0.5, start.second_half) << run.start_phase;
        ASSERT_FALSE(run.polls.empty());
        EXPECT_EQ(poll_off_the_stream(run, stream), std::nullopt) << "seconds after the start";
    }
}

}  // namespace

namespace {

// The playback code follows the module in played files alone: a tall piece
// or an iCE screen carries the module as it was without it.
TEST(Playback86, OnlyPlayedFilesCarryThePlaybackCode) {
    const auto module_bytes = [](const writer::StoredScreen& screen) {
        const std::vector<u8> file = writer::build_screen_file(screen);
        const reader::ScreenFileInfo info = reader::read_runnable_screen_file(file);
        return std::vector<u8>(file.begin() + static_cast<std::ptrdiff_t>(info.code->offset),
                               file.begin() + static_cast<std::ptrdiff_t>(info.code->offset + info.code->size));
    };
    const std::span<const u8> module = viewer86::viewer86_module();
    writer::StoredScreen ice = writer::text_screen(80, 25, std::vector<u8>(4000, 0x41));
    ice.extension = writer::Extension{true, 25};
    const std::vector<u8> plain = module_bytes(ice), played = module_bytes(played_screen(typed_stream()));
    EXPECT_TRUE(std::equal(module.begin(), module.end(), plain.begin(), plain.end()));
    EXPECT_EQ(played, writer::viewer_module_that_plays());
    EXPECT_EQ(played.size(), module.size() + viewer86::viewer86_playback().size());
}

}  // namespace
