// The table of played files on the host build of the viewer.

#include <gtest/gtest.h>

#include "support/scenarios.h"

using namespace testing_support;

namespace {

class PlayedRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(PlayedRun, MeetsItsExpectations) { check_scenario(GetParam(), run_scenario(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Scenarios, PlayedRun, ::testing::ValuesIn(played_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
