// Stored fonts and the entry fonts saved for them: the EGA's height limit,
// one and two sets, no stored font, a CGA screen with a font block, and the
// round trip of fonts and palette on a VGA.

#include <gtest/gtest.h>

#include "support/scenarios.h"
#include "support/stored_screens.h"
#include "support/trace_steps.h"
#include "support/viewer_runs.h"

using namespace testing_support;
using namespace trace_steps;

namespace {

constexpr u16 ALLOCATE = 0x4800;
constexpr u16 KEY_WAIT = 0x0C07;
constexpr u16 LOAD_USER_FONT = 0x1110, SELECT_CHAR_MAP = 0x1103, SET_ATTRIBUTE_REGISTER = 0x1000;
constexpr u16 COLOUR_PLANE_ENABLE = 0x12;

using Events = std::vector<sim::TraceEvent>;

std::size_t key_wait(const Events& events) { return find_next(events, call(0x21, KEY_WAIT)); }

// The font calls (load, character map, attribute register) from..to, in order.
Events font_calls(const Events& events, std::size_t from, std::size_t to) {
    Events found;
    for (std::size_t i = from; i < to && i < events.size(); ++i) {
        const sim::TraceEvent& e = events[i];
        bool video = e.kind == sim::TraceEvent::Kind::interrupt && e.number == 0x10;
        if (video && (e.in.ax == LOAD_USER_FONT || e.in.ax == SELECT_CHAR_MAP || e.in.ax == SET_ATTRIBUTE_REGISTER))
            found.push_back(e);
    }
    return found;
}

// The segment of the block DOS gave for this many paragraphs, or 0.
u16 block_segment(const Events& events, u16 paragraphs) {
    std::size_t at = find_next(events, call(0x21, ALLOCATE, paragraphs));
    return at < events.size() && !events[at].out.carry ? events[at].out.ax : 0;
}

void expect_call(const sim::TraceEvent& e, u16 ax, u16 bx, const char* what) {
    EXPECT_EQ(e.in.ax, ax) << what;
    EXPECT_EQ(e.in.bx, bx) << what;
}

struct EgaHeight {
    u8 height;
    bool loaded;  // height x 25 rows within the EGA's 350 scan lines
};

class EgaAt25Rows : public ::testing::TestWithParam<EgaHeight> {};

TEST_P(EgaAt25Rows, LoadsAStoredFontOnlyWithinThe350ScanLines) {
    const u8 h = GetParam().height;
    writer::StoredScreen screen = with_fonts(patterned_text_screen(80, 25), h);
    ScenarioRun run = run_scenario(key_run("ega", screen));
    const Events& events = run.trace.events();
    EXPECT_NE(block_segment(events, 0x0202), 0) << "the entry font is saved first";
    Events shown = font_calls(events, 0, key_wait(events));
    Events restored = font_calls(events, key_wait(events), events.size());
    ASSERT_TRUE(run.waiting);
    const u8 entry_height = run.entry.screen.char_height;
    EXPECT_EQ(entry_height, 14);
    if (!GetParam().loaded) {
        EXPECT_TRUE(shown.empty()) << "16 x 25 = 400 lines are more than 350";
        EXPECT_TRUE(restored.empty()) << "the restore leaves the fonts alone";
        EXPECT_EQ(font_patterns(run.waiting->screen.font_block0, entry_height),
                  font_patterns(run.entry.screen.font_block0, entry_height));
        return;
    }
    ASSERT_EQ(shown.size(), 2u);
    expect_call(shown[0], SELECT_CHAR_MAP, 0x0000, "one set: character map 00h");
    expect_call(shown[1], LOAD_USER_FONT, make_word(h, 0), "the stored set into block 0");
    EXPECT_EQ(font_patterns(run.waiting->screen.font_block0, h), screen.block->fonts->set0);
    ASSERT_EQ(restored.size(), 3u);
    expect_call(restored[0], LOAD_USER_FONT, make_word(entry_height, 0), "the saved set back");
    EXPECT_EQ(restored[0].in.es, block_segment(events, 0x0202));
    expect_call(restored[1], SELECT_CHAR_MAP, 0x0000, "the EGA's entry map is its initial 0");
    expect_call(restored[2], SET_ATTRIBUTE_REGISTER, 0x0707, "register 7 back to its initial 7");
    EXPECT_EQ(font_patterns(run.after.screen.font_block0, entry_height),
              font_patterns(run.entry.screen.font_block0, entry_height));
}

INSTANTIATE_TEST_SUITE_P(Heights, EgaAt25Rows, ::testing::Values(EgaHeight{16, false}, EgaHeight{14, true}),
                         [](const auto& info) { return "height_" + std::to_string(info.param.height); });

struct Sets {
    const char* name;
    bool two;
};

class StoredSets : public ::testing::TestWithParam<Sets> {};

// An 80 x 50 screen of 8-line sets on a VGA entered at 16 lines: the saved
// second set starts at 256 x 16 = 1000h.
TEST_P(StoredSets, AreLoadedWithTheirCharacterMapAndTheEntrySetsComeBack) {
    const bool two = GetParam().two;
    writer::StoredScreen screen = with_fonts(patterned_text_screen(80, 50), 8, two);
    ScenarioRun run = run_scenario(key_run("vga", screen));
    const Events& events = run.trace.events();
    u16 saved = block_segment(events, two ? 0x0402 : 0x0202);
    ASSERT_NE(saved, 0) << (two ? "402h" : "202h") << " paragraphs for the entry sets";

    Events shown = font_calls(events, 0, key_wait(events));
    ASSERT_EQ(shown.size(), two ? 4u : 2u);
    expect_call(shown[0], SELECT_CHAR_MAP, two ? 0x0004 : 0x0000, "character map");
    expect_call(shown[1], LOAD_USER_FONT, 0x0800, "set 0 into block 0");
    if (two) {
        expect_call(shown[2], LOAD_USER_FONT, 0x0801, "set 1 into block 1");
        EXPECT_EQ(shown[2].in.bp, shown[1].in.bp + 0x800) << "set 1 follows set 0";
        expect_call(shown[3], SET_ATTRIBUTE_REGISTER, make_word(0x07, COLOUR_PLANE_ENABLE), "colour plane enable 07h");
    }
    ASSERT_TRUE(run.waiting);
    EXPECT_EQ(run.waiting->screen.char_map_select, two ? 0x04 : 0x00);
    EXPECT_EQ(run.waiting->screen.colour_plane_enable, two ? 0x07 : 0x0F);
    EXPECT_EQ(font_patterns(run.waiting->screen.font_block0, 8), screen.block->fonts->set0);
    if (two) {
        EXPECT_EQ(font_patterns(run.waiting->screen.font_block1, 8), *screen.block->fonts->set1);
    }

    Events restored = font_calls(events, key_wait(events), events.size());
    ASSERT_EQ(restored.size(), two ? 5u : 3u);
    expect_call(restored[0], LOAD_USER_FONT, 0x1000, "saved set 0");
    EXPECT_EQ(restored[0].in.es, saved);
    EXPECT_EQ(restored[0].in.bp, 0x0000);
    std::size_t next = 1;
    if (two) {
        expect_call(restored[1], LOAD_USER_FONT, 0x1001, "saved set 1");
        EXPECT_EQ(restored[1].in.es, saved);
        EXPECT_EQ(restored[1].in.bp, 0x1000) << "256 x the entry height";
        next = 2;
    }
    expect_call(restored[next], SELECT_CHAR_MAP, 0x0000, "the entry map");
    expect_call(restored[next + 1], SET_ATTRIBUTE_REGISTER, 0x0707, "register 7 back with entry_palette7");
    if (two)
        expect_call(restored[next + 2], SET_ATTRIBUTE_REGISTER, make_word(0x0F, COLOUR_PLANE_ENABLE), "all planes");
    EXPECT_EQ(run.after.screen.colour_plane_enable, 0x0F);
    EXPECT_EQ(run.after.screen.char_map_select, run.entry.screen.char_map_select);
}

INSTANTIATE_TEST_SUITE_P(OneOrTwo, StoredSets, ::testing::Values(Sets{"one_set", false}, Sets{"two_sets", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoredFonts, NoneStoredMeansNoSavedBlockAndNoFontCall) {
    ScenarioRun run = run_scenario(key_run("vga", with_palette(patterned_text_screen(80, 25))));
    const Events& events = run.trace.events();
    std::size_t allocations = 0;
    for (const auto& e : events) allocations += call(0x21, ALLOCATE).matches(e);
    EXPECT_EQ(allocations, 2u) << "the work block and the palette block only";
    EXPECT_TRUE(font_calls(events, 0, events.size()).empty());
}

// Only the text path loads a stored font; the entry fonts saved for it still
// come back at the restore.
TEST(StoredFonts, OfACgaScreenOnAVgaAreNotLoadedButTheEntryFontsAreRestored) {
    writer::StoredScreen screen = with_fonts(cga_screen(4), 16);
    ScenarioRun run = run_scenario(key_run("vga", screen));
    const Events& events = run.trace.events();
    u16 saved = block_segment(events, 0x0202);
    ASSERT_NE(saved, 0);
    EXPECT_TRUE(font_calls(events, 0, key_wait(events)).empty());
    Events restored = font_calls(events, key_wait(events), events.size());
    ASSERT_FALSE(restored.empty());
    expect_call(restored[0], LOAD_USER_FONT, 0x1000, "the saved set");
    EXPECT_EQ(restored[0].in.es, saved);
    EXPECT_EQ(run.after.screen.font_block0, run.entry.screen.font_block0);
}

// An entry display of our own: a DAC, a font in block 1 and a palette
// register 7 that no BIOS default has.
void prepare_entry(sim::Machine& machine) {
    constexpr u16 FONT_SEGMENT = 0x9000;
    machine.port_out(0x3C8, 0);
    for (u32 i = 0; i < 768; ++i) machine.port_out(0x3C9, static_cast<u8>((i * 11 + 3) & 0x3F));
    for (u32 i = 0; i < 256 * 16; ++i)
        machine.memory().set(sim::linear_address(FONT_SEGMENT, 0) + i, static_cast<u8>(i * 29 + 1));
    platform::Regs r;
    r.ax = 0x1100;  // load without a new geometry
    r.bx = make_word(16, 1);
    r.cx = 256;
    r.es = FONT_SEGMENT;
    machine.interrupt(0x10, r);
    r = {};
    r.ax = SET_ATTRIBUTE_REGISTER;
    r.bx = make_word(0x3F, 7);
    machine.interrupt(0x10, r);
}

struct RoundTrip {
    const char* name;
    u16 rows;
    u8 height;
};

class FontsAndPalette : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(FontsAndPalette, ComeBackByteForByteOnAVga) {
    Scenario s = key_run("vga", with_fonts(patterned_text_screen(80, GetParam().rows), GetParam().height, true));
    s.prepare = prepare_entry;
    ScenarioRun run = run_scenario(s);
    const sim::Snapshot& entry = run.entry.screen;
    ASSERT_EQ(entry.attribute_palette[7], 0x3F);
    ASSERT_TRUE(run.waiting);
    EXPECT_NE(run.waiting->screen.font_block1, entry.font_block1) << "the stored set 1 was shown";
    EXPECT_NE(run.waiting->screen.dac, entry.dac) << "the stored palette was shown";
    const sim::Snapshot& after = run.after.screen;
    EXPECT_TRUE(after.font_block0 == entry.font_block0) << "plane 2, font block 0";
    EXPECT_TRUE(after.font_block1 == entry.font_block1) << "plane 2, font block 1";
    EXPECT_TRUE(after.dac == entry.dac);
    EXPECT_EQ(after.attribute_palette, entry.attribute_palette);
    EXPECT_EQ(after.overscan, entry.overscan);
    EXPECT_EQ(after.char_map_select, entry.char_map_select);
    EXPECT_EQ(after.colour_plane_enable, entry.colour_plane_enable);
    const Events& events = run.trace.events();
    EXPECT_LT(find_next(events, call(0x10, SET_ATTRIBUTE_REGISTER, 0x3F07), key_wait(events)), events.size())
        << "register 7 written back with entry_palette7";
}

INSTANTIATE_TEST_SUITE_P(Screens, FontsAndPalette,
                         ::testing::Values(RoundTrip{"no_mode_set_80x25", 25, 16}, RoundTrip{"mode_set_80x50", 50, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
