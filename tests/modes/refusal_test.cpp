// Refusals in the order of their calls: an adapter refusal before anything
// reaches the display, the geometry refusal after the restore. The messages
// and the display they leave are checked by the scenario table.

#include <gtest/gtest.h>

#include "support/scenarios.h"
#include "support/trace_steps.h"

using namespace testing_support;
using namespace trace_steps;

namespace {

constexpr u16 PRINT = 0x0900;

std::size_t count_calls(const std::vector<sim::TraceEvent>& events, const Step& step, std::size_t from = 0) {
    std::size_t count = 0;
    for (std::size_t i = from; i < events.size(); ++i) count += step.matches(events[i]);
    return count;
}

class AdapterRefusal : public ::testing::TestWithParam<const char*> {};

TEST_P(AdapterRefusal, PrintsThreeTextsWithoutTouchingTheDisplay) {
    ScenarioRun run = run_scenario(scenario_named(GetParam()));
    const auto& events = run.trace.events();
    std::size_t options_done = find_next(events, call(0x21, 0x3301));
    ASSERT_LT(options_done, events.size());
    for (std::size_t i = options_done; i < events.size(); ++i) {
        const sim::TraceEvent& e = events[i];
        EXPECT_FALSE(e.kind == sim::TraceEvent::Kind::port_write) << "port write at event " << i;
        EXPECT_FALSE(e.kind == sim::TraceEvent::Kind::interrupt && e.number == 0x10) << "video call at event " << i;
    }
    EXPECT_EQ(count_calls(events, call(0x21, PRINT), options_done), 3u) << "prefix, 'Screen requires ', the adapter";
    EXPECT_TRUE(call(0x21, 0x4CFF).matches(events.back()));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AdapterRefusal,
                         ::testing::Values("mda_40x25_refused", "mda_cga_refused", "mda_hercules_refused",
                                           "cga_hercules_refused", "vga_mono_hercules_refused"));

class GeometryRefusal : public ::testing::TestWithParam<const char*> {};

// The display comes back first; the cursor goes to row 1 with its entry
// shape, and only then is the message printed.
TEST_P(GeometryRefusal, RestoresThenPlacesTheCursorThenPrints) {
    ScenarioRun run = run_scenario(scenario_named(GetParam()));
    const auto& events = run.trace.events();
    std::size_t first_mode_set = 0;
    while (first_mode_set < events.size() && !is_mode_set(events[first_mode_set])) ++first_mode_set;
    auto steps = find_in_order(
        events,
        {Step{"the restore's mode set", is_mode_set}, call(0x10, 0x0600, 0x0700), picture_on(), call(0x10, 0x0200),
         call(0x10, 0x0100), call(0x21, PRINT), call(0x21, 0x3301), call(0x21, 0x4CFF)},
        first_mode_set + 1);
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(events[steps[3]].in.dx, 0x0100) << "row 1, column 0";
    EXPECT_EQ(events[steps[4]].in.cx, run.entry.cursor_shape);
    EXPECT_EQ(count_calls(events, call(0x21, PRINT)), count_calls(events, call(0x21, PRINT), steps[4]))
        << "nothing printed before the restore";
    EXPECT_EQ(count_calls(events, call(0x10, 0x0200)), 1u) << "no cursor placement after the message";
    EXPECT_EQ(steps.back() + 1, events.size());
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GeometryRefusal,
                         ::testing::Values("vga_80x60_refused", "vga_80x60_refused_fixed", "vga_132x43_refused",
                                           "cga_80x43_refused", "mda_80x43_refused"));

}  // namespace
