// A played stream on the host build of the viewer, on the simulated PC's
// clock: it takes the stream's length at its pace, within a tick, and
// each moment between changes shows the stream's screen of that moment.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/played_runs.h"
#include "support/played_streams.h"
#include "writer/screen_file.h"

using namespace testing_support;

namespace {

constexpr std::size_t CELLS = 2 * 80 * 25;

writer::PlayedStream at_rate(writer::PlayedStream stream, u16 rate) {
    stream.rate = rate;
    return stream;
}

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

TEST(Playback, TakesTheStreamsLengthAtItsPaceWithinATick) {
    for (const Paced& p : PACED) {
        SCOPED_TRACE(p.name);
        const PlayedRun run = run_played(writer::build_screen_file(played_screen(p.stream)), CELLS, false);
        EXPECT_NEAR(run.end_tick - run.start_tick, ticks_of(p.stream.length, p.stream.rate), 1.0);
        EXPECT_EQ(run.last_cells, played_cells(p.stream, 80, 25));
    }
}

// Where no change falls within two ticks before a tick, the screen at that
// tick is the stream's of the moment: the viewer's start lies within the
// tick before, its last reading of the time within a frame of the tick.
TEST(Playback, ShowsTheStreamsScreenBetweenItsChanges) {
    for (const Paced& p : {PACED[1], PACED[2]}) {
        SCOPED_TRACE(p.name);
        const PlayedRun run = run_played(writer::build_screen_file(played_screen(p.stream)), CELLS, true);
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
// its last reading of the time, a few calls before: never a change still to
// come, none missing from before.
TEST(Playback, ShowsEachChangeWithinItsCharacter) {
    constexpr double READ_BEFORE_POLL = 100e-6;
    for (const Paced& p : {PACED[0], PACED[3]}) {
        SCOPED_TRACE(p.name);
        const PlayedRun run = run_played(writer::build_screen_file(played_screen(p.stream)), CELLS, true);
        ASSERT_FALSE(run.polls.empty());
        for (const PlayPoll& poll : run.polls) {
            const auto at = [&](double seconds) { return static_cast<u32>(std::max(0.0, seconds) * p.stream.rate); };
            bool matched = false;
            for (u32 c = at(poll.seconds - READ_BEFORE_POLL); c <= at(poll.seconds) && !matched; ++c)
                matched = poll.cells == played_cells(p.stream, 80, 25, c);
            EXPECT_TRUE(matched) << "the poll at " << poll.seconds << " s";
            if (!matched) break;
        }
    }
}

}  // namespace
