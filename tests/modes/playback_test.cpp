// A played stream on the host build of the viewer, on the simulated PC's
// clock: it takes the stream's length at its pace, within a tick, and
// each moment between changes shows the stream's screen of that moment.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/played_runs.h"
#include "support/played_streams.h"
#include "writer/played_stream.h"
#include "writer/screen_file.h"

using namespace testing_support;

namespace {

struct Paced {
    const char* name;
    writer::PlayedStream stream;
};

const Paced PACED[] = {
    {"typed at 14,400 baud", typed_stream()},
    {"typed at 300 baud", at_rate(typed_stream(), 30)},
    {"typed at 2,400 baud", at_rate(typed_stream(), 240)},
    {"streamed at 115,200 baud", long_stream()},
    {"streamed at 38,400 baud", at_rate(long_stream(), 3840)},
};

TEST(Playback, TakesTheStreamsLengthAtItsPaceWithinATickThenTheWait) {
    for (const Paced& p : PACED) {
        SCOPED_TRACE(p.name);
        const PlayedRun run = run_played(writer::build_screen_file(played_screen(p.stream)), SCREEN_BYTES, false);
        EXPECT_NEAR(run.end_tick - run.start_tick, ticks_of(p.stream.length, p.stream.rate), 1.0);
        EXPECT_EQ(run.last_cells, played_cells(p.stream, 80, 25));
        EXPECT_NEAR(run.exit_tick - run.end_tick, 18.5, 0.5) << "/T1 counts from the end of the playback";
    }
}

// Where no change falls within two ticks before a tick, the screen at that
// tick is the stream's of the moment: the viewer's start lies within the
// tick before, its last reading of the time within a frame of the tick.
TEST(Playback, ShowsTheStreamsScreenBetweenItsChanges) {
    for (const Paced& p : {PACED[1], PACED[2]}) {
        SCOPED_TRACE(p.name);
        const PlayedRun run = run_played(writer::build_screen_file(played_screen(p.stream)), SCREEN_BYTES, true);
        std::size_t compared = 0;
        for (const auto& [tick, cells] : run.cells_at) {
            if (tick <= run.start_tick + 2 || tick > run.end_tick) continue;
            const u32 from = characters_after(tick - run.start_tick - 2, p.stream.rate);
            const u32 to = characters_after(tick - run.start_tick, p.stream.rate);
            const auto changes = [&](const writer::PlayStep& s) { return s.last_moment() > from && s.arrival <= to; };
            if (std::any_of(p.stream.steps.begin(), p.stream.steps.end(), changes)) continue;
            EXPECT_EQ(cells, played_cells(p.stream, 80, 25, from)) << "tick " << tick;
            ++compared;
        }
        EXPECT_GE(compared, 5u) << "moments between changes";
    }
}

// At each poll of a key the viewer has shown what the stream holds up to
// its last reading of the time: never a change still to come, none missing
// from before. The timer counts each half of a tick alike, so a start in
// the second half must not be taken for the first.
TEST(Playback, ShowsEachChangeWithinItsCharacterFromEitherHalfOfItsTick) {
    for (const Paced& p : {PACED[0], PACED[3]}) {
        for (const PlayStart& start : PLAY_STARTS) {
            SCOPED_TRACE(fmt::format("{}, {}", p.name, start.name));
            const PlayedRun run = run_played(writer::build_screen_file(played_screen(p.stream)), SCREEN_BYTES, true, {},
                                             start_before_tick(start.before_tick, [](sim::Machine& m) { return m.run(); }));
            ASSERT_EQ(run.start_phase >= 0.5, start.second_half) << run.start_phase;
            ASSERT_FALSE(run.polls.empty());
            EXPECT_EQ(poll_off_the_stream(run, p.stream), std::nullopt) << "seconds after the start";
        }
    }
}

// A step that the viewer cannot play ends the playback at once, where the
// stream would have gone on for a minute: the last frame shows.
TEST(Playback, EndsAtOnceAtAStepItCannotPlay) {
    writer::PlayedStream s = typed_stream();
    s.length = 100'000;
    const std::vector<u8> file = writer::build_screen_file(played_screen(s));
    const struct {
        const char* name;
        std::vector<u8> steps;  // after a run of "OK"
        bool ends = true;       // with the end code after them
    } cases[] = {
        {"a row below the display", {0x42, 0x01, 25, 0, 0x07, 'a', 'b'}},
        {"a run past the row's end", {0x42, 0x01, 0, 79, 0x07, 'a', 'b'}},
        {"a run past the block", {0x45, 0x01, 0, 0, 0x07, 'a', 'b'}, false},
        {"a place past the block", {0x42, 0x01, 0}, false},
        {"a count of 0", {0x40, 0x00, 0x00, 0x00, 0x01}},
        {"a count past the block", {0x40}, false},
        {"a wait of 6 bytes", {0x41, 0x81, 0x81, 0x81, 0x81, 0x81, 0x01, 0, 0, 0x07, 'a'}},
        {"a wait past the block", {0x41, 0x81}, false},
        {"a scroll of more than the rows", {0x80, 26, 0x01}},
        {"a clear of 2", {0xC2, 0x01}},
        {"a scroll that goes on", {0xA1, 0x01}},
        {"bytes after the end", {writer::STREAM_END, 0x00}, false},
        {"no end: a block after the last", {0x41, 0x01, 0, 0, 0x07, 'a'}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u8> steps;
        steps.reserve(32);
        for (int b : {0x42, 0x00, 0, 0, 0x07, int{'O'}, int{'K'}}) steps.push_back(static_cast<u8>(b));
        for (u8 b : c.steps) steps.push_back(b);
        if (c.ends) steps.push_back(writer::STREAM_END);
        const PlayedRun run = run_played(with_block_steps(file, steps), SCREEN_BYTES, false);
        EXPECT_LE(run.end_tick - run.start_tick, 1u);
        EXPECT_EQ(run.last_cells, played_cells(s, 80, 25));
    }
    const PlayedRun whole = run_played(with_block_steps(file, {0x42, 0x00, 0, 0, 0x07, 'O', 'K', writer::STREAM_END}),
                                       SCREEN_BYTES, false);
    EXPECT_NEAR(whole.end_tick - whole.start_tick, ticks_of(s.length, s.rate), 1.0) << "the stream without a fault";
}

}  // namespace
