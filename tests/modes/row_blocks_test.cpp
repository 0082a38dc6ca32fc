// The table of tall pieces in row blocks on the host build of the viewer.

#include <gtest/gtest.h>

#include "support/scenarios.h"

using namespace testing_support;

namespace {

class RowBlockRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(RowBlockRun, MeetsItsExpectations) { check_scenario(GetParam(), run_scenario(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Scenarios, RowBlockRun, ::testing::ValuesIn(row_block_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
