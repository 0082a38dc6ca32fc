// The scenario table on cards whose status port never shows a retrace: every
// wait for the beam gives up in bounded time, and the run does what it does
// with the beam, call for call, only later.

#include <gtest/gtest.h>

#include "record/screen_header.h"
#include "sim/emulated_run.h"
#include "support/defined_registers.h"
#include "support/scenarios.h"

using namespace testing_support;

namespace {

// The trace without its times: the ticks, and the clock readings, whose
// number and values follow the time; registers as each call defines them.
std::string untimed(const sim::Trace& trace, u16 extended_mode_call) {
    std::string text;
    for (sim::TraceEvent event : trace.events()) {
        if (event.kind == sim::TraceEvent::Kind::interrupt && event.number == 0x1A) continue;
        event = defined_event(event, extended_mode_call);
        event.tick = 0;
        text += event.to_string() + "\n";
    }
    return text;
}

void expect_same_but_timing(const ScenarioRun& late, const ScenarioRun& on_time, bool timed_keys, u16 call) {
    EXPECT_EQ(late.exit_code, on_time.exit_code);
    EXPECT_EQ(late.console, on_time.console);
    ASSERT_EQ(late.waiting.has_value(), on_time.waiting.has_value());
    if (late.waiting) {
        EXPECT_TRUE(late.waiting->screen == on_time.waiting->screen);
    }
    EXPECT_TRUE(late.after.screen == on_time.after.screen);
    EXPECT_EQ(late.after.cursor_position, on_time.after.cursor_position);
    // Keys that come at a tick meet the viewer elsewhere in its run.
    if (!timed_keys) {
        EXPECT_EQ(untimed(late.trace, call), untimed(on_time.trace, call));
    }
}

class NoRetrace : public ::testing::TestWithParam<Scenario> {};

TEST_P(NoRetrace, EveryWaitEndsAndTheRunIsTheSame) {
    Scenario blind = GetParam();
    blind.config.video.no_retrace = true;
    const ScenarioRun host = run_scenario(blind);
    // A Hercules card is known only by its moving retrace bit: without it the
    // card is an MDA, which cannot show Hercules graphics.
    if (blind.screen.screen_type == viewer::SCREEN_HERCULES) {
        EXPECT_EQ(host.exit_code, 255);
        EXPECT_NE(host.console.find("Screen requires a Monochrome Graphics Adapter."), std::string::npos);
        return;
    }
    const ScenarioRun on_time = run_scenario(GetParam());
    check_scenario(blind, host);
    const bool timed_keys = blind.keys.find("{tick") != std::string::npos;
    const u16 call = blind.config.video.extended_mode_call;
    expect_same_but_timing(host, on_time, timed_keys, call);
    expect_same_but_timing(run_scenario(blind, sim::run_emulated), on_time, timed_keys, call);
}

INSTANTIATE_TEST_SUITE_P(Table, NoRetrace, ::testing::ValuesIn(scenarios()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Extended, NoRetrace, ::testing::ValuesIn(extended_scenarios()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
