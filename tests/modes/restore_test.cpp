// The mode-changing calls of the restore, for entry displays that a mode
// number alone does not give back, and for the modes a resident capture tool
// reports. What the display ends in is checked by the scenario table.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/scenarios.h"
#include "support/trace_steps.h"

using namespace testing_support;

namespace {

constexpr u16 KEY_WAIT = 0x0C07;

// The calls after the key wait that choose a mode or a geometry, by name.
std::vector<std::string> restore_mode_calls(const Scenario& scenario, const ScenarioRun& run) {
    const auto& events = run.trace.events();
    std::size_t from = trace_steps::find_next(events, trace_steps::call(0x21, KEY_WAIT));
    u16 extended_call = scenario.config.video.extended_mode_call;
    std::vector<std::string> names;
    for (std::size_t i = from; i < events.size(); ++i) {
        const sim::TraceEvent& e = events[i];
        if (e.kind != sim::TraceEvent::Kind::interrupt || e.number != 0x10) continue;
        u8 ah = high_byte(e.in.ax), al = low_byte(e.in.ax), bl = low_byte(e.in.bx);
        if (extended_call != 0 && e.in.ax == extended_call)
            names.push_back(fmt::format("call {:04X}h mode {:02X}h", e.in.ax, bl));
        else if (ah == 0x00)
            names.push_back(fmt::format("mode {:02X}h", al));
        else if (e.in.ax == 0x4F02)
            names.push_back(fmt::format("VBE {:03X}h", e.in.bx));
        else if (ah == 0x12 && bl == 0x30)
            names.push_back(al == 1 ? "350 lines" : al == 2 ? "400 lines" : "lines?");
        else if (e.in.ax == 0x1111 || e.in.ax == 0x1112)
            names.push_back(e.in.ax == 0x1111 ? "font 8x14" : "font 8x8");
    }
    return names;
}

struct RestoreCase {
    const char* scenario;
    std::vector<std::string> calls;
};

class Restore : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(Restore, ChoosesTheModeAndGeometryWithTheseCalls) {
    const Scenario& scenario = scenario_named(GetParam().scenario);
    EXPECT_EQ(restore_mode_calls(scenario, run_scenario(scenario)), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Restore,
    ::testing::Values(
        // The sums 130 and 105 differ after mode 3: the 50-line geometry follows.
        RestoreCase{"vga_entry_80x50", {"400 lines", "mode 03h", "400 lines", "mode 03h", "font 8x8"}},
        RestoreCase{"vga_entry_80x43", {"350 lines", "mode 03h", "350 lines", "mode 03h", "font 8x8"}},
        RestoreCase{"svga_entry_132x25_tool_mode3", {"400 lines", "mode 03h", "VBE 109h"}},
        // No row fallback for 25 rows.
        RestoreCase{"svga_entry_132x25_vbe_refused", {"400 lines", "mode 03h", "VBE 109h"}},
        RestoreCase{"svga_entry_132x43_vbe_refused",
                    {"350 lines", "mode 03h", "VBE 10Ah", "350 lines", "mode 03h", "font 8x8"}},
        // Whatever entry_mode holds; 80 + 25 is not 132 + 43, but 25 rows have no fix.
        RestoreCase{"svga_tool_mode_54h", {"400 lines", "mode 54h"}},
        RestoreCase{"vga_entry_mode_call", {"400 lines", "call 6F05h mode 03h"}},
        RestoreCase{"vga_80x43_typical", {"400 lines", "mode 03h"}},
        // No mode was set during the run, so the restore sets none.
        RestoreCase{"vga_80x25_in_place", {}},
        // Without a VGA there is no sync polarity to choose the scan lines by.
        RestoreCase{"hercules_graphics", {"mode 07h"}}, RestoreCase{"ega_80x43_font_key_list", {"mode 03h"}}),
    [](const auto& info) { return std::string(info.param.scenario); });

}  // namespace
