// Every scenario of the whole-run table, run by the host build and by the
// DOS image under emulation: the two must meet the same expectations and
// agree call for call, down to the state record they leave.

#include <gtest/gtest.h>

#include "sim/emulated_run.h"
#include "support/scenarios.h"

using namespace testing_support;

namespace {

class BothBuilds : public ::testing::TestWithParam<Scenario> {};

TEST_P(BothBuilds, AgreeOnTheWholeRun) {
    const Scenario& s = GetParam();
    ScenarioRun host = run_scenario(s);
    ScenarioRun dos = run_scenario(s, sim::run_emulated);
    check_scenario(s, dos);
    EXPECT_EQ(dos.exit_code, host.exit_code);
    EXPECT_EQ(dos.console, host.console);
    ASSERT_EQ(dos.waiting.has_value(), host.waiting.has_value());
    if (dos.waiting) {
        EXPECT_TRUE(dos.waiting->screen == host.waiting->screen);
    }
    ASSERT_EQ(dos.key_waits.size(), host.key_waits.size());
    for (std::size_t i = 0; i < dos.key_waits.size(); ++i) EXPECT_TRUE(dos.key_waits[i] == host.key_waits[i]) << i;
    EXPECT_TRUE(dos.after.screen == host.after.screen);
    EXPECT_EQ(dos.after.cursor_position, host.after.cursor_position);
    EXPECT_EQ(dos.after.break_checking, host.after.break_checking);
    EXPECT_EQ(dos.trace.to_string(), host.trace.to_string());
    EXPECT_EQ(dos.record, host.record) << "the state record after the exit";
    // Well under the 1,024 bytes the work block gives the stack.
    EXPECT_LE(dos.deepest_stack, 512) << "stack bytes used";
    RecordProperty("deepest_stack", dos.deepest_stack);
}

INSTANTIATE_TEST_SUITE_P(Table, BothBuilds, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Extended, BothBuilds, ::testing::ValuesIn(extended_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
