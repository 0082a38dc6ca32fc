#include "import/ansi.h"

#include <fmt/core.h>

#include <set>

#include "fixtures.h"

namespace {

using fixtures::bytes;
using fixtures::cell;
using fixtures::error_of;

struct CellCase {
    const char* name;
    std::string input;
    unsigned row, column;
    u8 ch, attr;
};

void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class AnsiCell : public testing::TestWithParam<CellCase> {};

TEST_P(AnsiCell, LandsWhereAnsiSysPutsIt) {
    const CellCase& c = GetParam();
    const import::TextArt art = import::read_ansi(bytes(c.input));
    ASSERT_GT(art.height, c.row);
    EXPECT_EQ(cell(art, c.row, c.column), std::make_pair(c.ch, c.attr));
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AnsiCell,
    testing::Values(CellCase{"plain", "AB", 0, 1, 'B', 0x07}, CellCase{"crlf", "A\r\nB", 1, 0, 'B', 0x07},
                    CellCase{"bare_lf", "AB\nC", 1, 0, 'C', 0x07},
                    CellCase{"position", "\x1b[3;5HX", 2, 4, 'X', 0x07},
                    CellCase{"position_f", "\x1b[2;2fX", 1, 1, 'X', 0x07},
                    CellCase{"home", "ABC\x1b[HX", 0, 0, 'X', 0x07},
                    CellCase{"forward", "A\x1b[5CX", 0, 6, 'X', 0x07},
                    CellCase{"back", "ABC\x1b[2DX", 0, 1, 'X', 0x07},
                    CellCase{"up", "\r\n\r\nA\x1b[2AB", 0, 1, 'B', 0x07},
                    CellCase{"down", "A\x1b[2BB", 2, 1, 'B', 0x07},
                    CellCase{"back_stops_at_0", "AB\x1b[99DX", 0, 0, 'X', 0x07},
                    CellCase{"up_stops_at_0", "A\x1b[9AX", 0, 1, 'X', 0x07},
                    CellCase{"forward_stops_at_edge", "\x1b[200CX", 0, 79, 'X', 0x07},
                    CellCase{"bold_red_on_blue", "\x1b[1;31;44mX", 0, 0, 'X', 0x1C},
                    CellCase{"blink_green", "\x1b[5;32mX", 0, 0, 'X', 0x82},
                    CellCase{"reset", "\x1b[1;33;41m\x1b[0mX", 0, 0, 'X', 0x07},
                    CellCase{"empty_reset", "\x1b[1;36m\x1b[mX", 0, 0, 'X', 0x07},
                    CellCase{"reverse", "\x1b[7mX", 0, 0, 'X', 0x70},
                    CellCase{"conceal", "\x1b[8;44mX", 0, 0, 'X', 0x11},
                    CellCase{"save_restore", "A\x1b[s\x1b[5;5HB\x1b[uC", 0, 1, 'C', 0x07},
                    CellCase{"clear_homes", "AAAA\r\nBB\x1b[2JC", 0, 0, 'C', 0x07},
                    CellCase{"clear_blanks", "AAAA\x1b[2JC", 0, 1, ' ', 0x07},
                    CellCase{"erase_below_ignored", "AAAA\x1b[JC", 0, 0, 'A', 0x07},
                    CellCase{"erase_below_0_ignored", "AAAA\x1b[0JC", 0, 4, 'C', 0x07},
                    CellCase{"erase_above_ignored", "AAAA\x1b[1JC", 0, 1, 'A', 0x07},
                    CellCase{"erase_to_line_end", "\x1b[44mABC\x1b[2D\x1b[K", 0, 1, ' ', 0x17},
                    CellCase{"erase_keeps_left", "\x1b[44mABC\x1b[2D\x1b[K", 0, 0, 'A', 0x17},
                    CellCase{"wrap_at_80", std::string(80, 'x') + "Y", 1, 0, 'Y', 0x07},
                    CellCase{"tab", "\tX", 0, 8, 'X', 0x07}, CellCase{"backspace", "AB\bC", 0, 1, 'C', 0x07},
                    CellCase{"display_mode_ignored", "\x1b[?7h\x1b[=1hX", 0, 0, 'X', 0x07},
                    CellCase{"unknown_ignored", "\x1b[6nX", 0, 0, 'X', 0x07},
                    CellCase{"lone_escape_dropped", "\x1bX", 0, 0, 'X', 0x07},
                    CellCase{"broken_sequence", "A\x1b[3\rX", 0, 0, 'X', 0x07},
                    CellCase{"control_glyphs_shown", "\x03\x10", 0, 1, 0x10, 0x07},
                    CellCase{"end_of_file", "A\x1a" "B", 0, 1, ' ', 0x07},
                    CellCase{"aixterm_bright_foreground", "\x1b[91mX", 0, 0, 'X', 0x0C},
                    CellCase{"aixterm_bright_background", "\x1b[30;104mX", 0, 0, 'X', 0x90},
                    CellCase{"colour_256_of_the_16", "\x1b[38;5;1;48;5;12mX", 0, 0, 'X', 0x94},
                    CellCase{"colour_256_bold_brightens_the_8", "\x1b[1;38;5;2mX", 0, 0, 'X', 0x0A},
                    CellCase{"rgb_of_a_vga_colour", "\x1b[38;2;170;85;0mX", 0, 0, 'X', 0x06},
                    CellCase{"rgb_with_colons", "\x1b[48:2::0:0:170mX", 0, 0, 'X', 0x17},
                    CellCase{"colour_256_with_colons", "\x1b[38:5:9mX", 0, 0, 'X', 0x0C},
                    CellCase{"colour_then_plain_codes", "\x1b[38;5;4;1mX", 0, 0, 'X', 0x09},
                    CellCase{"default_colours", "\x1b[31;44m\x1b[39;49mX", 0, 0, 'X', 0x07},
                    CellCase{"attributes_off", "\x1b[1;5;7;8;31m\x1b[22;25;27;28mX", 0, 0, 'X', 0x04},
                    CellCase{"pablodraw_rgb", "\x1b[1;255;255;85t\x1b[0;0;0;170tX", 0, 0, 'X', 0x1E},
                    CellCase{"link_text_only", "\x1b]8;;http://a.b/\x1b\\A\x1b]8;;\x1b\\B", 0, 1, 'B', 0x07},
                    CellCase{"title_ended_by_bell", "\x1b]0;title\aA", 0, 0, 'A', 0x07},
                    CellCase{"unended_command_ends_at_escape", "\x1b]0;t\x1b[31mA", 0, 0, 'A', 0x04}),
    [](const auto& info) { return info.param.name; });

TEST(Ansi, HeightIsTheLastRowThatShows) {
    EXPECT_EQ(import::read_ansi(bytes("A\r\n\r\n\r\n")).height, 1);
    EXPECT_EQ(import::read_ansi(bytes("A\r\n\x1b[41m \x1b[0m\r\n")).height, 2);
    EXPECT_EQ(import::read_ansi(bytes("A\r\n\x1b[0m\x1b[K\r\n")).height, 1);
    EXPECT_EQ(import::read_ansi(bytes("\r\n\r\n")).height, 0);
}

TEST(Ansi, BlinkingSpaceShowsOnlyAsIceBackground) {
    const std::string text = "A\r\n\x1b[5m ";
    EXPECT_EQ(import::read_ansi(bytes(text)).height, 1);
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes(text), {.flags = 1})).height, 2);
}

TEST(Ansi, CanvasStopsGrowingAtTenThousandRows) {
    const import::TextArt art = import::read_ansi(bytes("\x1b[9999BA\x1b[9999BB\r\nC"));
    EXPECT_EQ(art.height, 10000);
    EXPECT_EQ(cell(art, 9999, 0), std::make_pair(u8{'A'}, u8{0x07}));
    EXPECT_EQ(art.cells.size(), 2u * 80 * 10000);
}

TEST(Ansi, HugeParametersAreCapped) {
    const import::TextArt art = import::read_ansi(bytes("\x1b[99999999999;99999999999HX"));
    EXPECT_EQ(cell(art, 9998, 79), std::make_pair(u8{'X'}, u8{0x07}));
}

TEST(Ansi, WidthComesFromOptionThenSauceThen80) {
    const std::vector<u8> sauce40 = fixtures::with_sauce(bytes("A"), {.tinfo1 = 40});
    EXPECT_EQ(import::read_ansi(bytes("A")).width, 80);
    EXPECT_EQ(import::read_ansi(sauce40).width, 40);
    EXPECT_EQ(import::read_ansi(sauce40, 132).width, 132);
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes("A"), {.tinfo1 = 0})).width, 80);
    // SAUCE of another data type says nothing about columns.
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes("A"), {.data_type = 3, .tinfo1 = 40})).width, 80);
}

TEST(Ansi, WrapsAtTheSauceWidth) {
    const import::TextArt art = import::read_ansi(fixtures::with_sauce(bytes(std::string(40, 'x') + "Y"), {.tinfo1 = 40}));
    EXPECT_EQ(cell(art, 1, 0), std::make_pair(u8{'Y'}, u8{0x07}));
}

// Wider art than any screen is read for pictures; make refuses it later.
TEST(Ansi, ReadsWidthsUpTo4096) {
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes("A"), {.tinfo1 = 160})).width, 160);
    EXPECT_EQ(import::read_ansi(bytes("A"), 4096).width, 4096);
    EXPECT_EQ(error_of([] { import::read_ansi(bytes("A"), 4097); }), "the art is 4097 columns wide; at most 4096 are read");
    EXPECT_EQ(error_of([] { import::read_ansi(bytes("A"), 0); }), "the art is 0 columns wide");
}

TEST(Ansi, SauceLinesCountOnlyWhereTheContentAgrees) {
    std::string reaching_25 = "A";
    for (int i = 0; i < 24; ++i) reaching_25 += "\r\n";
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes(reaching_25), {.tinfo2 = 25})).height, 25);
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes(reaching_25), {.tinfo2 = 1000})).height, 1);
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes("A\r\nB\r\nC"), {.tinfo2 = 1})).height, 3);
}

TEST(Ansi, SauceFlagsAndFontName) {
    const import::TextArt art = import::read_ansi(
        fixtures::with_sauce(bytes("A"), {.flags = 0x01 | 0x04, .font_name = "IBM VGA50 437"}));
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(art.letter_spacing, 9);
    EXPECT_EQ(art.font_name, "IBM VGA50 437");
    EXPECT_EQ(import::read_ansi(fixtures::with_sauce(bytes("A"), {.flags = 0x02})).letter_spacing, 8);
    const import::TextArt plain = import::read_ansi(bytes("A"));
    EXPECT_FALSE(plain.ice);
    EXPECT_EQ(plain.letter_spacing, 0);
    EXPECT_EQ(plain.font_name, "");
}

TEST(Ansi, SauceAndCommentsAreNotPlayed) {
    const import::TextArt art = import::read_ansi(fixtures::with_sauce(bytes("A"), {.comment_lines = 2}));
    EXPECT_EQ(art.height, 1);
    EXPECT_EQ(cell(art, 0, 1), std::make_pair(u8{' '}, u8{0x07}));
}

// The palette entry's colour of a cell's foreground (low) or background.
import::Rgb shown_colour(const import::TextArt& art, unsigned column, bool background) {
    const u8 attribute = cell(art, 0, column).second;
    return art.palette.value_or(import::Palette16{})[background ? attribute >> 4 : attribute & 0x0F];
}

TEST(AnsiColours, BrightBackgroundsMakeTheArtIce) {
    EXPECT_TRUE(import::read_ansi(bytes("\x1b[101mX")).ice);
    EXPECT_TRUE(import::read_ansi(bytes("\x1b[48;5;9mX")).ice);
    EXPECT_FALSE(import::read_ansi(bytes("\x1b[5;41mX")).ice);  // blinking, as ANSI.SYS shows it
    EXPECT_FALSE(import::read_ansi(bytes("\x1b[41mX")).palette);
}

TEST(AnsiColours, ColoursOfTheirOwnBecomeThePalette) {
    // 44 and 5 are parts of the colour, not a blue background and blinking.
    const import::TextArt art = import::read_ansi(bytes("\x1b[38;5;44mA\x1b[38;2;255;128;5mB"));
    ASSERT_TRUE(art.palette);
    EXPECT_EQ(art.merged_colours, 0u);
    EXPECT_EQ(shown_colour(art, 0, false), (import::Rgb{0, 53, 53}));
    EXPECT_EQ(shown_colour(art, 1, false), (import::Rgb{63, 32, 1}));
    EXPECT_EQ(shown_colour(art, 0, true), (import::Rgb{0, 0, 0}));
    EXPECT_EQ(cell(art, 0, 0).second >> 4, 0);
    // The rest keep the VGA's own colours, black at 0 for the blank cells.
    EXPECT_EQ((*art.palette)[0], (import::Rgb{0, 0, 0}));
    EXPECT_EQ((*art.palette)[1], (import::Rgb{0, 0, 42}));
}

// 16 colours far apart in 24-bit, 256-colour and aixterm codes, and 8
// more, each a shade of one of them: each is drawn in its own entry or in
// that of its shade.
std::string many_colours() {
    std::string text;
    const char* codes[16] = {"38;2;128;64;0",   "38;5;196",      "92",            "38;2;0;0;255",
                             "38;5;226",        "38;2;255;0;255", "96",            "38;2;255;255;255",
                             "38;2;0;0;0",      "38;5;22",       "38;2;0;64;128", "38;5;244",
                             "38;2;255;128;128", "38;5;54",      "38;2;128;255;128", "38;5;208"};
    for (const char* code : codes) text += fmt::format("\x1b[{}mX", code);
    const char* shades[8] = {"38;2;132;64;0",     "38;2;255;4;0",  "38;2;81;255;85", "38;2;0;4;255",
                             "38;2;255;255;4", "38;2;255;4;255", "38;2;85;255;251", "38;2;251;255;255"};
    for (const char* code : shades) text += fmt::format("\x1b[{}mX", code);
    return text;
}

TEST(AnsiColours, MoreThanSixteenAreMergedIntoAPaletteOfSixteen) {
    const import::TextArt art = import::read_ansi(bytes(many_colours()));
    ASSERT_TRUE(art.palette);
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(art.merged_colours, 24u);  // black is one of them
    for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(cell(art, 0, 16 + i).second, cell(art, 0, i).second) << i;
    std::set<u8> entries;
    for (unsigned i = 0; i < 16; ++i) entries.insert(cell(art, 0, i).second & 0x0F);
    EXPECT_EQ(entries.size(), 16u);
    EXPECT_EQ(shown_colour(art, 9, false), (import::Rgb{0, 23, 0}));  // 38;5;22, alone in its entry
    EXPECT_EQ(import::read_ansi(bytes(many_colours())).cells, art.cells);
    EXPECT_EQ(import::read_ansi(bytes(many_colours())).palette, art.palette);
}

}  // namespace
