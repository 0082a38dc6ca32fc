// The playback's clock at the edges of a tick: a tick that comes between
// the start's looks at the tick count is not time passed, and nothing is
// due before its moment.

#include <gtest/gtest.h>

#include "run/play_clock.h"
#include "support/played_streams.h"
#include "support/viewer_runs.h"
#include "writer/screen_file.h"

using namespace testing_support;

namespace {

constexpr unsigned long long MICROSECOND = 1'000'000;  // picoseconds

TEST(PlayClock, CountsFromTheTickItStartsInAndNeverAhead) {
    const std::vector<u8> file = writer::build_screen_file(played_screen(typed_stream()));  // 1,440 a second
    // From 1.5 us before a tick the start's first look comes before it, its
    // reading after it; from 10 us before both come before it.
    for (unsigned long long before : {MICROSECOND * 3 / 2, 10 * MICROSECOND}) {
        SCOPED_TRACE(before);
        auto machine = loaded_machine(file);
        sim::Clock& clock = machine->clock();
        clock.pass(clock.next_interrupt() - clock.now() - before);
        bool first = true, second = true;
        run_routine(*machine, [&] {
            viewer::PlayClock play;
            first = play.has_come(1);  // 694 us after the start
            play.wait_tick();
            play.read();
            second = play.has_come(80);  // 55.6 ms: after the next tick
        });
        EXPECT_FALSE(first) << "a character came at the start";
        EXPECT_FALSE(second) << "80 characters came within a tick and a bit";
    }
}

// Where in its tick the playback began is told by the timer's count going
// up within that tick: a start in the first half is exact once the time was
// read in the second within half a tick, one in the second half is taken
// for it.
TEST(PlayClock, KnowsWhichHalfOfItsTickItStartedIn) {
    const std::vector<u8> file = writer::build_screen_file(played_screen(typed_stream()));  // 1,440 a second
    const unsigned long long tick = sim::Clock::TICK;
    const struct {
        const char* name;
        unsigned long long start_before_tick, read_before_tick;  // 0: no read before the tick ends
        u32 came, not_yet;  // characters at the next tick's start
    } cases[] = {
        {"second half", tick / 4, 0, 19, 20},                   // 13.7 ms
        {"first half, read in the second", tick * 6 / 10, tick * 45 / 100, 47, 48},  // 33.0 ms
        // Reads half a tick apart or more do not tell: the start is taken
        // for the second half, and the time runs slow.
        {"first half, read too late", tick * 3 / 4, tick / 8, 19, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto machine = loaded_machine(file);
        sim::Clock& clock = machine->clock();
        clock.pass(clock.next_interrupt() - clock.now() - c.start_before_tick);
        bool came = false, not_yet = true;
        run_routine(*machine, [&] {
            viewer::PlayClock play;
            if (c.read_before_tick) {
                clock.pass(clock.next_interrupt() - clock.now() - c.read_before_tick);
                play.read();
            }
            play.wait_tick();
            play.read();
            came = play.has_come(c.came);
            not_yet = play.has_come(c.not_yet);
        });
        EXPECT_TRUE(came);
        EXPECT_FALSE(not_yet);
    }
}

}  // namespace
