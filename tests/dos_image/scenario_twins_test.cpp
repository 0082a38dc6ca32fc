// Every scenario of the whole-run table, run by the host build and by the
// DOS image under emulation: the two must meet the same expectations and
// agree call for call.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "sim/emulated_run.h"
#include "support/defined_registers.h"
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
    const auto differs = std::mismatch(dos.memory.begin(), dos.memory.end(), host.memory.begin());
    EXPECT_EQ(differs.first, dos.memory.end()) << fmt::format("memory differs from {:05X}h",
                                                              differs.first - dos.memory.begin());
    const u16 call = s.config.video.extended_mode_call;
    EXPECT_EQ(defined_trace(dos.trace, call), defined_trace(host.trace, call));
}

INSTANTIATE_TEST_SUITE_P(Table, BothBuilds, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Extended, BothBuilds, ::testing::ValuesIn(extended_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
