// Key scripts typed into a running viewer.

#include <gtest/gtest.h>

#include "sim/key_feeder.h"
#include "sim/run_error.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

struct FeedCase {
    const char* name;
    const char* tail;
    const char* keys;
    int exit_code;  // -1: the keys run out while the viewer waits
};

class KeyFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(KeyFeed, TypesEachKeyWhenTheViewerWaits) {
    const FeedCase& c = GetParam();
    auto machine = loaded_machine(text_screen_file(), c.tail);
    bool wait_started = false;
    sim::feed_keys(*machine, sim::parse_key_script(c.keys), [&] { wait_started = true; });
    if (c.exit_code < 0) {
        EXPECT_THROW(machine->run(), sim::RunError);
    } else {
        EXPECT_EQ(machine->run().exit_code, c.exit_code);
    }
    EXPECT_TRUE(wait_started);
}

INSTANTIATE_TEST_SUITE_P(Scripts, KeyFeed, ::testing::Values(
    FeedCase{"no_key_lost_to_the_flush", "/KYN", "xn", 2},
    FeedCase{"keys_run_out", "/KYN", "xz", -1},
    FeedCase{"esc_reaches_a_timed_wait", "/T60", "{tick 30}{esc}", 0},
    FeedCase{"ctrl_c_reaches_a_timed_wait", "/T60", "{tick 30}{ctrl-c}", 255},
    FeedCase{"timed_key_in_a_key_wait", "/K\\D", "{tick 3}{down}", 1},
    FeedCase{"no_wait_needs_no_key", "/N", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyFeed, ATimedKeyArrivesAtItsTick) {
    auto machine = loaded_machine(text_screen_file(), "/T60");
    sim::feed_keys(*machine, sim::parse_key_script("{tick 30}{esc}"));
    machine->run();
    EXPECT_EQ(record(*machine).elapsed_ticks, 30);
}

}  // namespace
