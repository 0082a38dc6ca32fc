// The table of vitrine's own files on the host build of the viewer.

#include <gtest/gtest.h>

#include "support/scenarios.h"

using namespace testing_support;

namespace {

class ExtendedRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(ExtendedRun, MeetsItsExpectations) { check_scenario(GetParam(), run_scenario(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Scenarios, ExtendedRun, ::testing::ValuesIn(extended_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
