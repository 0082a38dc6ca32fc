#include "import/to_screen.h"

#include "import/palettes.h"
#include "fixtures.h"
#include "writer/screen_file.h"

namespace {

using fixtures::error_of;

// Text art as make stores it, its rows chosen or not.
writer::StoredScreen text_to_screen(const import::TextArt& art, std::optional<u16> rows = {}) {
    const import::Piece piece{art};
    return import::stored_screen(piece, import::decide_display(piece, {.rows = rows}));
}

import::TextArt art_of(u16 width, u16 height) {
    import::TextArt art;
    art.width = width;
    art.height = height;
    for (unsigned i = 0; i < unsigned{width} * height; ++i) art.cells.push_back(u8('a' + i % 26)), art.cells.push_back(u8(i));
    return art;
}

import::ArtFont font_of(u8 height, unsigned count = 256) {
    import::ArtFont font{height, std::vector<u8>(std::size_t{count} * height)};
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) font.glyphs[i] = u8(i / height / 256 + 1);
    return font;
}

struct ModeCase {
    const char* name;
    u16 width, height;
    u8 font_height;  // 0: no font
    const char* font_name;
    std::optional<u16> rows;
    u16 columns, screen_rows;
    u8 mode;
    u16 vesa;
    u16 piece_rows = 0;  // 0: the display's rows
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class ModeChoice : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeChoice, GivesTheGeometryTheViewerBuilds) {
    const ModeCase& c = GetParam();
    import::TextArt art = art_of(c.width, c.height);
    art.font_name = c.font_name;
    if (c.font_height) art.font = font_of(c.font_height);
    const writer::StoredScreen screen = text_to_screen(art, c.rows);
    EXPECT_EQ(screen.screen_type, viewer::SCREEN_TEXT);
    EXPECT_EQ(screen.columns, c.columns);
    EXPECT_EQ(screen.row_bytes, c.columns);
    EXPECT_EQ(screen.rows, c.screen_rows);
    EXPECT_EQ(screen.screen_mode, c.mode);
    EXPECT_EQ(screen.vesa_mode, c.vesa);
    EXPECT_EQ(screen.mode_call, 0);
    EXPECT_TRUE(screen.is_colour);
    const u16 piece_rows = c.piece_rows ? c.piece_rows : c.screen_rows;
    ASSERT_TRUE(screen.extension);
    EXPECT_EQ(screen.stored_rows(), piece_rows);
    EXPECT_EQ(screen.rows_data.size(), 2u * c.columns * piece_rows);
}

INSTANTIATE_TEST_SUITE_P(
    Geometries, ModeChoice,
    testing::Values(ModeCase{"ansi_80x25", 80, 25, 0, "", {}, 80, 25, 3, 0},
                    ModeCase{"short_art", 80, 10, 0, "", {}, 80, 25, 3, 0},
                    ModeCase{"empty_art", 80, 0, 0, "", {}, 80, 25, 3, 0},
                    ModeCase{"rows_26_scroll_in_25", 80, 26, 0, "", {}, 80, 25, 3, 0, 26},
                    ModeCase{"rows_43_scroll_in_25", 80, 43, 0, "", {}, 80, 25, 3, 0, 43},
                    ModeCase{"rows_50_scroll_in_25", 80, 50, 0, "", {}, 80, 25, 3, 0, 50},
                    ModeCase{"tall_art_scrolls", 80, 51, 0, "", {}, 80, 25, 3, 0, 51},
                    ModeCase{"forty_columns", 40, 25, 0, "", {}, 40, 25, 1, 0},
                    ModeCase{"narrow_to_forty", 20, 5, 0, "", {}, 40, 25, 1, 0},
                    ModeCase{"forty_one_to_eighty", 41, 25, 0, "", {}, 80, 25, 3, 0},
                    ModeCase{"forty_tall", 40, 30, 0, "", {}, 40, 25, 1, 0, 30},
                    ModeCase{"wide_132x25", 100, 25, 0, "", {}, 132, 25, 0x55, 0x109},
                    ModeCase{"wide_132x43_chosen", 132, 43, 0, "", 43, 132, 43, 0x54, 0x10A},
                    ModeCase{"wide_132x30_scrolls_in_25", 132, 30, 0, "", {}, 132, 25, 0x55, 0x109, 30},
                    ModeCase{"wide_132x50_by_name", 132, 50, 0, "IBM VGA50", {}, 132, 50, 0x55, 0x10B},
                    ModeCase{"wide_tall", 132, 60, 0, "", {}, 132, 25, 0x55, 0x109, 60},
                    ModeCase{"font_8_gives_50", 80, 25, 8, "", {}, 80, 50, 3, 0},
                    ModeCase{"font_14_gives_28", 80, 25, 14, "", {}, 80, 28, 3, 0},
                    ModeCase{"font_16_gives_25", 80, 40, 16, "", {}, 80, 25, 3, 0, 40},
                    ModeCase{"font_8_at_132", 132, 25, 8, "", {}, 132, 50, 0x55, 0x109},
                    ModeCase{"font_8_at_40_keeps_its_rows", 40, 50, 8, "", {}, 40, 50, 1, 0},
                    ModeCase{"font_12_fills_33_rows", 80, 30, 12, "", {}, 80, 33, 3, 0},
                    ModeCase{"sauce_vga50", 80, 25, 0, "IBM VGA50 437", {}, 80, 50, 3, 0},
                    ModeCase{"sauce_ega43", 80, 25, 0, "IBM EGA43", {}, 80, 43, 3, 0},
                    ModeCase{"sauce_vga_scrolls_25_rows", 80, 34, 0, "IBM VGA", {}, 80, 25, 3, 0, 34},
                    ModeCase{"sauce_vga50_at_40", 40, 25, 0, "IBM VGA50", {}, 40, 25, 1, 0},
                    ModeCase{"sauce_ega", 80, 30, 0, "IBM EGA", {}, 80, 25, 3, 0, 30},
                    ModeCase{"sauce_code_page", 80, 25, 0, "IBM EGA43 850", {}, 80, 43, 3, 0},
                    ModeCase{"sauce_other_font_scrolls_in_25", 80, 30, 0, "Amiga Topaz 1", {}, 80, 25, 3, 0, 30},
                    ModeCase{"font_19_fills_21_rows", 80, 25, 19, "", {}, 80, 21, 3, 0, 25},
                    ModeCase{"caller_rows_scroll", 80, 100, 0, "", 50, 80, 50, 3, 0, 100},
                    ModeCase{"font_wins_over_name", 80, 25, 16, "IBM VGA50", {}, 80, 25, 3, 0},
                    ModeCase{"caller_rows", 80, 25, 8, "", 30, 80, 30, 3, 0},
                    ModeCase{"caller_rows_132", 132, 10, 0, "", 43, 132, 43, 0x54, 0x10A},
                    ModeCase{"caller_rows_no_vbe_mode", 132, 10, 0, "", 60, 132, 60, 0x55, 0},
                    ModeCase{"largest_80", 80, 240, 0, "", 229, 80, 229, 3, 0, 240},
                    ModeCase{"largest_132", 132, 200, 0, "", 138, 132, 138, 0x55, 0, 200}),
    [](const auto& info) { return info.param.name; });

TEST(TextToScreen, RefusesRowsBeyondTheViewersWorkArea) {
    EXPECT_EQ(error_of([] { text_to_screen(art_of(80, 25), 230); }),
              "230 rows of 80 columns do not fit the viewer: 1 to 229 rows");
    EXPECT_EQ(error_of([] { text_to_screen(art_of(132, 25), 139); }),
              "139 rows of 132 columns do not fit the viewer: 1 to 138 rows");
    EXPECT_EQ(error_of([] { text_to_screen(art_of(80, 25), 0); }),
              "0 rows of 80 columns do not fit the viewer: 1 to 229 rows");
}

// make takes every row count that the writer stores, and no more.
TEST(TextToScreen, TakesTheRowsTheWriterTakes) {
    auto writer_stores = [](u16 columns, u16 rows) {
        return error_of([&] {
                   writer::build_screen_file(writer::text_screen(columns, rows, std::vector<u8>(2u * columns * rows)));
               }).empty();
    };
    for (u16 columns : std::initializer_list<u16>{40, 80, 132}) {
        u16 most = 1;
        while (writer_stores(columns, static_cast<u16>(most + 1))) ++most;
        EXPECT_EQ(text_to_screen(art_of(columns, 1), most).rows, most) << columns;
        EXPECT_NE(error_of([&] { text_to_screen(art_of(columns, 1), static_cast<u16>(most + 1)); }), "")
            << columns;
    }
}

TEST(TextToScreen, PadsTheCellsAndKeepsEveryRow) {
    const writer::StoredScreen screen = text_to_screen(art_of(30, 60));
    ASSERT_EQ(screen.columns, 40);
    ASSERT_EQ(screen.rows, 25);
    ASSERT_EQ(screen.stored_rows(), 60);
    // Stored rows hold the characters, then the attributes.
    const auto stored = [&](unsigned row, unsigned column) {
        const std::size_t start = std::size_t{row} * 80;
        return std::make_pair(screen.rows_data[start + column], screen.rows_data[start + 40 + column]);
    };
    const unsigned last = 59 * 30 + 29;
    EXPECT_EQ(stored(59, 29), std::make_pair(u8('a' + last % 26), u8(last)));
    EXPECT_EQ(stored(59, 30), std::make_pair(u8{' '}, u8{0x07}));
    EXPECT_EQ(stored(0, 39), std::make_pair(u8{' '}, u8{0x07}));
    const writer::StoredScreen taller = text_to_screen(art_of(80, 2), 28);
    EXPECT_EQ(taller.rows_data[27 * 160], ' ');
    EXPECT_EQ(taller.rows_data[27 * 160 + 80], 0x07);
}

TEST(TextToScreen, DefaultPaletteAndNoFontNeedNoBlock) {
    import::TextArt art = art_of(80, 25);
    EXPECT_FALSE(text_to_screen(art).block);
    art.palette = import::VGA_DEFAULT_PALETTE;
    EXPECT_FALSE(text_to_screen(art).block);
}

TEST(TextToScreen, OwnPaletteGoesToTheDacEntriesOfTheBiosRegisters) {
    import::TextArt art = art_of(80, 25);
    import::Palette16 colours;
    for (u8 i = 0; i < 16; ++i) colours[i] = {i, u8(i + 16), u8(i + 32)};
    art.palette = colours;
    const writer::StoredScreen screen = text_to_screen(art);
    ASSERT_TRUE(screen.block);
    EXPECT_FALSE(screen.block->fonts);
    ASSERT_TRUE(screen.block->palette);
    const writer::PaletteImage& image = *screen.block->palette;
    const std::array<u8, 16> registers = {0, 1, 2, 3, 4, 5, 0x14, 7, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};
    EXPECT_EQ(image.attribute, registers);
    EXPECT_EQ(image.overscan, 0);
    const auto dac = [&](unsigned entry) { return import::Rgb{image.dac[3 * entry], image.dac[3 * entry + 1], image.dac[3 * entry + 2]}; };
    EXPECT_EQ(dac(6), (import::Rgb{42, 42, 0})) << "an entry no colour uses keeps the EGA set";
    EXPECT_EQ(dac(0x14), (import::Rgb{6, 22, 38}));
    EXPECT_EQ(dac(0x38), (import::Rgb{8, 24, 40}));
    EXPECT_EQ(dac(0x3F), (import::Rgb{15, 31, 47}));
    EXPECT_EQ(dac(0x10), (import::Rgb{0, 21, 0}));
    EXPECT_EQ(dac(64), (import::Rgb{0, 0, 0}));
}

TEST(TextToScreen, DefaultPaletteImageIsTheBiosOne) {
    const writer::PaletteImage image = import::palette_image(import::VGA_DEFAULT_PALETTE);
    for (u8 entry = 0; entry < 64; ++entry) {
        const import::Rgb ega = import::ega_colour(entry);
        EXPECT_EQ(image.dac[3 * entry], ega.r) << int(entry);
        EXPECT_EQ(image.dac[3 * entry + 1], ega.g) << int(entry);
        EXPECT_EQ(image.dac[3 * entry + 2], ega.b) << int(entry);
    }
}

TEST(TextToScreen, FontsBecomeOneOrTwoSetsWithAPalette) {
    import::TextArt art = art_of(80, 25);
    art.font = font_of(16);
    const writer::StoredScreen one = text_to_screen(art);
    ASSERT_TRUE(one.block && one.block->fonts && one.block->palette);
    EXPECT_EQ(one.block->palette->attribute[6], 0x14);
    EXPECT_EQ(one.block->fonts->height, 16);
    EXPECT_EQ(one.block->fonts->set0, std::vector<u8>(4096, 1));
    EXPECT_FALSE(one.block->fonts->set1);

    art.font = font_of(10, 512);
    const writer::StoredScreen two = text_to_screen(art);
    ASSERT_TRUE(two.block && two.block->fonts);
    EXPECT_EQ(two.block->fonts->set0, std::vector<u8>(2560, 1));
    EXPECT_EQ(two.block->fonts->set1, std::vector<u8>(2560, 2));

    art.font = font_of(16, 100);
    EXPECT_EQ(error_of([&] { text_to_screen(art); }), "the font has 100 characters; a font set has 256");
}

TEST(TextToScreen, IceArtAsksForBrightBackgrounds) {
    import::TextArt art = art_of(80, 1);
    art.ice = true;
    EXPECT_TRUE(text_to_screen(art).extension->ice);
    art.ice = false;
    EXPECT_FALSE(text_to_screen(art).extension->ice);
}

TEST(TextToScreen, RefusesArtWiderThan132) {
    EXPECT_EQ(error_of([] { text_to_screen(art_of(133, 1)); }),
              "the art is 133 columns wide; text screens have at most 132");
}

}  // namespace
