// Waiting: the tick loop, the key wait, the key list and the exit code.

#include <gtest/gtest.h>

#include <optional>

#include "sim/key_feeder.h"
#include "sim/run_error.h"
#include "support/viewer_runs.h"

using namespace testing_support;
using sim::Key;

namespace {

constexpr Key UP = sim::extended_key(0x48);
constexpr Key DOWN = sim::extended_key(0x50);
constexpr Key F1 = sim::extended_key(0x3B);
constexpr Key F5 = sim::extended_key(0x3F);
constexpr Key INSERT = sim::extended_key(0x52);
constexpr Key key(char c) { return sim::letter_key(c); }

struct WaitCase {
    const char* name;
    const char* tail;
    std::vector<Key> typed_ahead;  // in the buffer before the viewer starts
    std::vector<Key> later;        // each typed when the viewer waits for a key
    std::optional<u8> exit_code;   // nullopt: the viewer still waits when the keys run out
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class Waiting : public ::testing::TestWithParam<WaitCase> {};

TEST_P(Waiting, ExitsWithTheCodeOfTheKey) {
    const WaitCase& c = GetParam();
    auto machine = loaded_machine(text_screen_file(), c.tail);
    for (Key k : c.typed_ahead) machine->keyboard().type(k);
    std::vector<sim::ScriptedKey> later;
    for (Key k : c.later) later.push_back({k, std::nullopt});
    sim::feed_keys(*machine, later);
    if (!c.exit_code) {
        EXPECT_THROW(machine->run(), sim::RunError);
        return;
    }
    sim::RunResult result = machine->run();
    EXPECT_EQ(result.exit_code, *c.exit_code);
    EXPECT_EQ(result.console, "");
}

INSTANTIATE_TEST_SUITE_P(Keys, Waiting, ::testing::Values(
    WaitCase{"any_key", "", {}, {key('a')}, 0},
    WaitCase{"esc_is_any_key", "", {}, {sim::ESC_KEY}, 0},
    WaitCase{"ctrl_c", "", {}, {sim::CTRL_C_KEY}, 255},
    WaitCase{"extended_key_without_list", "", {}, {INSERT}, 0},
    WaitCase{"list_first", "/KYN", {}, {key('x'), key('y')}, 1},
    WaitCase{"list_second_lower", "/KYN", {}, {key('n')}, 2},
    WaitCase{"list_second_upper", "/KYN", {}, {key('N')}, 2},
    WaitCase{"list_ctrl_c", "/KYN", {}, {key('x'), sim::CTRL_C_KEY}, 255},
    WaitCase{"list_drops_others", "/KYN", {}, {key('x'), key('z')}, std::nullopt},
    WaitCase{"extended_entries", "/K\\U\\D", {}, {key('u'), key('d'), DOWN}, 2},
    WaitCase{"extended_first", "/K\\U\\D", {}, {UP}, 1},
    WaitCase{"letter_not_arrow", "/KU", {}, {UP, key('u')}, 1},
    WaitCase{"digit_and_f1", "/K1\\1", {}, {F1}, 2},
    WaitCase{"digit_key", "/K1\\1", {}, {key('1')}, 1},
    WaitCase{"empty_list_letter", "/K", {}, {key('q')}, 0},
    WaitCase{"empty_list_f5", "/K", {}, {F5}, 0},
    WaitCase{"empty_list_drops_insert", "/K", {}, {INSERT}, std::nullopt},
    WaitCase{"empty_list_insert_then_key", "/K", {}, {INSERT, key('x')}, 0},
    WaitCase{"semicolon_ends_list", "/K;YN", {}, {key('x')}, 0},
    WaitCase{"second_k_stays_in_list", "/KAB /KCD", {}, {key('K')}, 3},
    WaitCase{"second_k_last_entry", "/KAB /KCD", {}, {key('D')}, 5},
    WaitCase{"separators", "/KA,B:C D\tE/F", {}, {key('E')}, 5},
    WaitCase{"no_wait", "/N", {}, {}, 0},
    WaitCase{"no_wait_ctrl_c", "/N", {sim::CTRL_C_KEY}, {}, 255},
    WaitCase{"ctrl_c_while_drawing", "", {sim::CTRL_C_KEY}, {key('a')}, 255},
    WaitCase{"ctrl_c_while_drawing_with_list", "/KYN", {sim::CTRL_C_KEY}, {key('y')}, 1},
    WaitCase{"type_ahead_is_flushed", "", {key('a'), key('b')}, {}, std::nullopt},
    WaitCase{"type_ahead_then_key", "", {key('a'), key('b')}, {key('c')}, 0},
    WaitCase{"extended_key_ahead_then_key", "", {UP}, {key('c')}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TimedCase {
    const char* name;
    std::optional<Key> key;  // typed 50 ticks into the wait
    u8 exit_code;
    u16 elapsed_ticks;
};

class TimedWait : public ::testing::TestWithParam<TimedCase> {};

TEST_P(TimedWait, OnlyEscCtrlCOrTheTimeEndIt) {
    const TimedCase& c = GetParam();
    auto machine = loaded_machine(text_screen_file(), "/T10 /KYN");
    std::vector<sim::ScriptedKey> keys = {{key('y'), 2u}, {key('n'), 3u}};
    if (c.key) keys.push_back({*c.key, 50u});
    sim::feed_keys(*machine, keys);
    sim::RunResult result = machine->run();
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(record(*machine).elapsed_ticks, c.elapsed_ticks);
    EXPECT_TRUE(calls(*machine, 0x21, 0x0C07).empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, TimedWait, ::testing::Values(
    TimedCase{"time_runs_out", std::nullopt, 0, 182},
    TimedCase{"esc", sim::ESC_KEY, 0, 50},
    TimedCase{"ctrl_c", sim::CTRL_C_KEY, 255, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Waiting, WithoutOptionsOneTickPassesBeforeTheKeyWait) {
    auto machine = loaded_machine(text_screen_file(), "");
    sim::feed_keys(*machine, {{key('a'), std::nullopt}});
    machine->run();
    EXPECT_EQ(record(*machine).elapsed_ticks, 1);
    EXPECT_EQ(calls(*machine, 0x21, 0x0C07).size(), 1u);
}

TEST(Waiting, AStuckRunEndsAtTheTickBudget) {
    sim::MachineConfig config;
    config.tick_budget = 100;
    auto machine = loaded_machine(text_screen_file(), "/T10", config);
    try {
        machine->run();
        FAIL() << "the run should not end";
    } catch (const sim::RunError& e) {
        EXPECT_STREQ(e.what(), "the viewer is still running after 100 ticks");
    }
}

}  // namespace
