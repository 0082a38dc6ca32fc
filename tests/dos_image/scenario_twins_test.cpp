// Every scenario of the whole-run table, run by the host build and by the
// 8086 viewer under emulation: the two must meet the same expectations and
// leave the same run behind, down to the state record and memory, port read
// for port read, CLI and STI too.

#include <gtest/gtest.h>

#include "sim/emulated_run.h"
#include "support/run_comparison.h"
#include "support/scenarios.h"

using namespace testing_support;

namespace {

class BothBuilds : public ::testing::TestWithParam<Scenario> {};

TEST_P(BothBuilds, AgreeOnTheWholeRun) {
    Scenario s = GetParam();
    s.config.trace = sim::TraceDetail::all;
    ScenarioRun host = run_scenario(s);
    ScenarioRun dos = run_scenario(s, sim::run_emulated);
    check_scenario(s, dos);
    for (const std::string& difference : run_differences(dos, host, s.config.video.extended_mode_call))
        ADD_FAILURE() << difference;
    // Well under the 1,024 bytes the work block gives the stack.
    EXPECT_LE(dos.deepest_stack, 512) << "stack bytes used";
    RecordProperty("deepest_stack", dos.deepest_stack);
}

INSTANTIATE_TEST_SUITE_P(Table, BothBuilds, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Extended, BothBuilds, ::testing::ValuesIn(extended_scenarios()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(RowBlocks, BothBuilds, ::testing::ValuesIn(row_block_scenarios()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Played, BothBuilds, ::testing::ValuesIn(played_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
