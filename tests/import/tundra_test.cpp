#include "import/tundra.h"

#include "fixtures.h"
#include "import/detect.h"

namespace {

using fixtures::append;
using fixtures::bytes;
using fixtures::cell;
using fixtures::error_of;

std::vector<u8> header() { return {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'}; }

std::vector<u8> colour(u32 rgb) { return {0, u8(rgb >> 16), u8(rgb >> 8), u8(rgb)}; }

TEST(Tundra, CodesSetColoursAsAPaletteOfTheColoursUsed) {
    std::vector<u8> file = header();
    append(file, {6, 'A'});
    append(file, colour(0xFFFF40));
    append(file, colour(0x0000A0));
    append(file, bytes("BC"));
    append(file, {2, 'D'});
    append(file, colour(0xFF5555));
    append(file, {4, 'E'});
    append(file, colour(0xFFFF40));
    const import::TextArt art = import::read_tundra(file);
    ASSERT_TRUE(art.palette);
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(art.height, 1);
    EXPECT_EQ(art.merged_colours, 0u);
    // Each colour in the entry of the VGA colour nearest to it: blue 1,
    // bright red 12, yellow 14; the others keep the VGA's own.
    const import::Palette16& p = *art.palette;
    EXPECT_EQ(p[1], (import::Rgb{0, 0, 40}));
    EXPECT_EQ(p[12], (import::Rgb{63, 21, 21}));
    EXPECT_EQ(p[14], (import::Rgb{63, 63, 16}));
    EXPECT_EQ(p[0], (import::Rgb{0, 0, 0}));
    EXPECT_EQ(cell(art, 0, 0), std::make_pair(u8{'A'}, u8{0x1E}));
    EXPECT_EQ(cell(art, 0, 2), std::make_pair(u8{'C'}, u8{0x1E}));
    EXPECT_EQ(cell(art, 0, 3), std::make_pair(u8{'D'}, u8{0x1C}));
    EXPECT_EQ(cell(art, 0, 4), std::make_pair(u8{'E'}, u8{0xEC}));
}

TEST(Tundra, MoveCodeAndWrapAtEightyColumns) {
    std::vector<u8> file = header();
    append(file, {1, 0, 0, 0, 2, 0, 0, 0, 79});
    append(file, bytes("xy"));
    const import::TextArt art = import::read_tundra(file);
    EXPECT_EQ(art.width, 80);
    EXPECT_EQ(art.height, 4);
    EXPECT_EQ(cell(art, 2, 79).first, 'x');
    EXPECT_EQ(cell(art, 3, 0).first, 'y');
}

TEST(Tundra, MoreThanSixteenColoursAreMergedIntoSixteen) {
    std::vector<u8> file = header();
    for (u32 i = 0; i < 20; ++i) {
        append(file, {2, 'a'});
        append(file, colour(i * 0x0C0A08 + 0x102030));
    }
    const import::TextArt art = import::read_tundra(file);
    ASSERT_TRUE(art.palette);
    // 20 foregrounds and the black background.
    EXPECT_EQ(art.merged_colours, 21u);
    // Each is drawn within a step of the ramp (3 DAC levels) of its own colour.
    for (u32 i = 0; i < 20; ++i) {
        const u32 rgb = i * 0x0C0A08 + 0x102030;
        const import::Rgb entry = (*art.palette)[cell(art, 0, i).second & 0x0F];
        EXPECT_NEAR(entry.r, (rgb >> 18) & 0x3F, 3) << i;
        EXPECT_NEAR(entry.g, (rgb >> 10) & 0x3F, 3) << i;
        EXPECT_NEAR(entry.b, (rgb >> 2) & 0x3F, 3) << i;
    }
}

TEST(Tundra, RefusedWithoutItsHeaderAndDetectedByIt) {
    EXPECT_EQ(error_of([] { import::read_tundra(bytes("TUNDRA24")); }),
              "not a TundraDraw file: it lacks the TUNDRA24 header");
    EXPECT_EQ(import::detect_source_type("art", header()), import::SourceType::tundra);
    EXPECT_EQ(import::detect_source_type("ART.TND", bytes("x")), import::SourceType::tundra);
}

}  // namespace
