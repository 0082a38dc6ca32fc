// The scenario table on the host build of the viewer.

#include <gtest/gtest.h>

#include "support/scenarios.h"

using namespace testing_support;

namespace {

class WholeRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(WholeRun, MeetsItsExpectations) { check_scenario(GetParam(), run_scenario(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Scenarios, WholeRun, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
