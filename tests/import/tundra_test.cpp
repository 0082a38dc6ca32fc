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
    append(file, colour(0xFFFF55));
    append(file, colour(0x0000AA));
    append(file, bytes("BC"));
    append(file, {2, 'D'});
    append(file, colour(0xFF5555));
    append(file, {4, 'E'});
    append(file, colour(0xFFFF55));
    const import::TextArt art = import::read_tundra(file);
    ASSERT_TRUE(art.palette);
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(art.height, 1);
    // Backgrounds first, most used first: blue, yellow; then red.
    const import::Palette16& p = *art.palette;
    EXPECT_EQ(p[0], (import::Rgb{0, 0, 42}));
    EXPECT_EQ(p[1], (import::Rgb{63, 63, 21}));
    EXPECT_EQ(p[2], (import::Rgb{63, 21, 21}));
    EXPECT_EQ(cell(art, 0, 0), std::make_pair(u8{'A'}, u8{0x01}));
    EXPECT_EQ(cell(art, 0, 2), std::make_pair(u8{'C'}, u8{0x01}));
    EXPECT_EQ(cell(art, 0, 3), std::make_pair(u8{'D'}, u8{0x02}));
    EXPECT_EQ(cell(art, 0, 4), std::make_pair(u8{'E'}, u8{0x12}));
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

TEST(Tundra, MoreThanSixteenColoursTakeTheNearestKept) {
    std::vector<u8> file = header();
    for (u32 i = 0; i < 17; ++i) {
        append(file, {2, 'a'});
        append(file, colour(i * 0x0F0F0F + (i < 16 ? 0 : 1)));
        if (i < 16) append(file, bytes("aa"));
    }
    const import::TextArt art = import::read_tundra(file);
    // The 17th colour, used once, is drawn in the 16th, its neighbour.
    EXPECT_EQ(cell(art, 0, 48).second & 0x0F, cell(art, 0, 45).second & 0x0F);
}

TEST(Tundra, RefusedWithoutItsHeaderAndDetectedByIt) {
    EXPECT_EQ(error_of([] { import::read_tundra(bytes("TUNDRA24")); }),
              "not a TundraDraw file: it lacks the TUNDRA24 header");
    EXPECT_EQ(import::detect_source_type("art", header()), import::SourceType::tundra);
    EXPECT_EQ(import::detect_source_type("ART.TND", bytes("x")), import::SourceType::tundra);
}

}  // namespace
