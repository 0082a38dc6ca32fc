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

}  // namespace
