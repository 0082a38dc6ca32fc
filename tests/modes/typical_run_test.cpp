// The road of a typical run: an 80 x 43 screen with its font and palette,
// stored on a VGA and shown on a VGA at 80 x 25, no options, one key.

#include <gtest/gtest.h>

#include "support/scenarios.h"
#include "support/trace_steps.h"

using namespace testing_support;
using namespace trace_steps;

namespace {

constexpr u16 SET_MODE_3 = 0x0003;
constexpr u16 PALETTE_LOADING_OFF = 0x1201, PALETTE_LOADING_ON = 0x1200, PALETTE_LOADING = 0x0031;
constexpr u16 SCAN_LINES_350 = 0x1201, SCAN_LINES_400 = 0x1202, SCAN_LINES = 0x0030;
constexpr u16 LOAD_USER_FONT = 0x1110, LOAD_ROM_8X8 = 0x1112, SELECT_CHAR_MAP = 0x1103;
constexpr u16 SET_ATTRIBUTE_REGISTER = 0x1000;
constexpr u16 SET_ALL_PALETTE_REGISTERS = 0x1002, SET_DAC_BLOCK = 0x1012;
constexpr u16 COLOUR_SELECT = 0x0B00;
constexpr u8 PICTURE_OFF = 0x00, PICTURE_ON = 0x20;

using Events = std::vector<sim::TraceEvent>;

std::size_t first(const Events& events, const Step& step, std::size_t from = 0) {
    return find_next(events, step, from);
}

// From the blackening before the first mode set to the stored palette, no
// colour is other than black: every mode set keeps the palette, and nothing
// else writes the DAC. Each mode set is made with the picture off.
void expect_dark_until_drawn(const Events& events) {
    std::size_t first_mode_set = 0;
    while (first_mode_set < events.size() && !is_mode_set(events[first_mode_set])) ++first_mode_set;
    ASSERT_LT(first_mode_set, events.size());
    auto before = find_in_order(events, {port_write(0x3C0, PICTURE_OFF), call(0x10, SET_ALL_PALETTE_REGISTERS),
                                         call(0x10, SET_DAC_BLOCK), port_write(0x3C0, PICTURE_OFF)});
    ASSERT_EQ(before.size(), 4u);
    EXPECT_LT(before.back(), first_mode_set);
    EXPECT_EQ(events[before[2]].in.cx, 256) << "all 256 DAC registers blackened";

    std::size_t stored_font = first(events, call(0x10, LOAD_USER_FONT));
    std::size_t stored_dac = first(events, Step{"DAC write", is_dac_write}, before[2]);
    std::size_t picture_on = first(events, port_write(0x3C0, PICTURE_ON), stored_dac);
    ASSERT_LT(picture_on, events.size());
    EXPECT_LT(stored_font, stored_dac);
    bool loading_off = false;
    int mode_sets = 0;
    for (std::size_t i = before[2]; i < stored_dac; ++i) {
        const sim::TraceEvent& e = events[i];
        if (call(0x10, PALETTE_LOADING_OFF, PALETTE_LOADING).matches(e)) loading_off = true;
        if (call(0x10, PALETTE_LOADING_ON, PALETTE_LOADING).matches(e)) loading_off = false;
        if (!is_mode_set(e)) continue;
        ++mode_sets;
        EXPECT_TRUE(loading_off) << "mode set at event " << i << " loads the default palette";
        EXPECT_FALSE(e.visible) << "mode set at event " << i << " with the picture on";
    }
    EXPECT_EQ(mode_sets, 2) << "mode 3, then the 43-line geometry";
    EXPECT_EQ(picture_on, stored_dac + 768) << "the whole stored DAC, then the picture on";
    for (std::size_t i = stored_dac; i < stored_dac + 768 && i < events.size(); ++i)
        ASSERT_TRUE(is_dac_write(events[i])) << "event " << i << " within the stored DAC";
    EXPECT_TRUE(call(0x10, COLOUR_SELECT).matches(events[picture_on + 1])) << "the colour select follows";
}

// Mode 3 gives 25 rows with the columns right, so the 43-line geometry is
// built; each mode set of the viewer is followed by 8 ticks in the dark.
void expect_mode_sets_each_followed_by_eight_ticks(const Events& events) {
    auto shown =
        find_in_order(events, {call(0x10, PALETTE_LOADING_OFF, PALETTE_LOADING), call(0x10, SET_MODE_3),
                               call(0x10, PALETTE_LOADING_ON, PALETTE_LOADING), call(0x10, SCAN_LINES_350, SCAN_LINES),
                               call(0x10, SET_MODE_3), call(0x10, LOAD_ROM_8X8), call(0x10, SELECT_CHAR_MAP, 0x0000),
                               call(0x10, LOAD_USER_FONT, 0x0800)});
    ASSERT_EQ(shown.size(), 8u);
    const sim::TraceEvent& settled = events[shown[2]];
    EXPECT_EQ(events[shown[2] + 1].tick - settled.tick, 8u) << "after the screen's mode set";
    EXPECT_EQ(events[shown[2] + 1].in.ax, SCAN_LINES_350) << "nothing between the wait and the geometry";

    std::size_t key_wait = first(events, call(0x21, 0x0C07));
    std::size_t restore_settled = first(events, call(0x10, PALETTE_LOADING_ON, PALETTE_LOADING), key_wait);
    ASSERT_LT(restore_settled + 1, events.size());
    EXPECT_EQ(events[restore_settled + 1].tick - events[restore_settled].tick, 8u) << "after the restore's mode set";
}

void expect_one_tick_then_any_key(const Events& events) {
    std::size_t picture_on = first(events, call(0x10, COLOUR_SELECT), first(events, call(0x10, LOAD_USER_FONT)));
    std::size_t poll = first(events, call(0x21, 0x0600), picture_on);
    std::size_t key_wait = first(events, call(0x21, 0x0C07), picture_on);
    ASSERT_LT(key_wait, events.size());
    EXPECT_EQ(poll + 1, key_wait) << "one poll of the keyboard, then the key wait";
    EXPECT_EQ(events[poll].tick, events[picture_on].tick + 1) << "the poll follows one tick";
    EXPECT_EQ(first(events, call(0x21, 0x0600), poll + 1), events.size()) << "the tick loop made one pass";
}

// The restore: black palette, 400 lines, mode 3 and no geometry fix, a
// clear, the picture on, the saved fonts and palette, the cursor on row 23
// with its entry shape, Ctrl-Break back, the exit.
void expect_restore_sequence(const ScenarioRun& run) {
    const Events& events = run.trace.events();
    std::size_t key_wait = first(events, call(0x21, 0x0C07));
    auto restore = find_in_order(events,
                                 {port_write(0x3C0, PICTURE_OFF),
                                  call(0x10, SET_ALL_PALETTE_REGISTERS),
                                  call(0x10, SET_DAC_BLOCK),
                                  call(0x10, COLOUR_SELECT, 0x0000),
                                  call(0x10, COLOUR_SELECT, 0x0100),
                                  port_write(0x3C0, PICTURE_OFF),
                                  call(0x10, PALETTE_LOADING_OFF, PALETTE_LOADING),
                                  call(0x10, SCAN_LINES_400, SCAN_LINES),
                                  call(0x10, SET_MODE_3),
                                  call(0x10, PALETTE_LOADING_ON, PALETTE_LOADING),
                                  call(0x10, 0x0600, 0x0700),
                                  port_write(0x3C0, PICTURE_ON),
                                  call(0x10, COLOUR_SELECT),
                                  call(0x10, LOAD_USER_FONT, 0x1000),
                                  call(0x10, SELECT_CHAR_MAP, 0x0000),
                                  call(0x10, SET_ATTRIBUTE_REGISTER, 0x0707),
                                  Step{"the entry DAC", is_dac_write},
                                  call(0x10, 0x0200),
                                  call(0x10, 0x0100),
                                  call(0x21, 0x3301),
                                  call(0x21, 0x4C00)},
                                 key_wait);
    ASSERT_EQ(restore.size(), 21u);
    EXPECT_EQ(events[restore[10]].in.dx, 0x184F) << "the clear covers 80 x 25";
    EXPECT_EQ(events[restore[13]].in.es, events[first(events, call(0x21, 0x4800, 0x0202))].out.ax)
        << "the fonts come from the saved font block";
    EXPECT_EQ(events[restore[17]].in.dx, 0x1700) << "cursor on row 23, column 0";
    EXPECT_EQ(events[restore[18]].in.cx, run.entry.cursor_shape) << "the entry cursor shape";
    EXPECT_EQ(events[restore[19]].in.dx & 0xFF, 1) << "Ctrl-Break checking back on";
    for (std::size_t i = restore[9]; i < restore[10]; ++i) {
        EXPECT_FALSE(is_mode_set(events[i])) << "a geometry fix at event " << i;
        EXPECT_NE(events[i].in.bx, SCAN_LINES) << "a scan-line selection at event " << i;
    }
    EXPECT_EQ(restore.back() + 1, events.size()) << "the exit is the last call";
}

}  // namespace

TEST(TypicalRun, FollowsTheRoadOfTheOverview) {
    const Scenario& scenario = scenario_named("vga_80x43_typical");
    ScenarioRun run = run_scenario(scenario);
    EXPECT_EQ(run.exit_code, 0);
    const Events& events = run.trace.events();
    {
        SCOPED_TRACE("dark until drawn");
        expect_dark_until_drawn(events);
    }
    {
        SCOPED_TRACE("mode sets");
        expect_mode_sets_each_followed_by_eight_ticks(events);
    }
    {
        SCOPED_TRACE("waiting");
        expect_one_tick_then_any_key(events);
    }
    {
        SCOPED_TRACE("restore");
        expect_restore_sequence(run);
    }
}
