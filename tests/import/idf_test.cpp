#include "import/idf.h"

#include "fixtures.h"
#include "import/detect.h"

namespace {

using fixtures::append;
using fixtures::bytes;
using fixtures::cell;
using fixtures::error_of;

// Header for `width` columns, the data, a font of glyph c = c and a palette
// of colour c = (c, 2c, 3c).
std::vector<u8> idf(u16 width, const std::vector<u8>& data) {
    std::vector<u8> file = {4, '1', '.', '4', 0, 0, 0, 0, u8(width - 1), u8((width - 1) >> 8), 0, 0};
    append(file, data);
    for (unsigned i = 0; i < 256 * 16; ++i) file.push_back(u8(i / 16));
    for (u8 c = 0; c < 16; ++c) append(file, {c, u8(2 * c), u8(3 * c)});
    return file;
}

TEST(IceDraw, PairsRunsFontAndPalette) {
    const import::TextArt art = import::read_idf(idf(4, {'A', 0x1F, 1, 0, 5, 0, 'r', 0xC4, 'z', 0x07}));
    EXPECT_EQ(art.width, 4);
    EXPECT_EQ(art.height, 2);
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(cell(art, 0, 0), std::make_pair(u8{'A'}, u8{0x1F}));
    for (unsigned i = 1; i < 6; ++i) EXPECT_EQ(cell(art, i / 4, i % 4), std::make_pair(u8{'r'}, u8{0xC4})) << i;
    EXPECT_EQ(cell(art, 1, 2), std::make_pair(u8{'z'}, u8{0x07}));
    ASSERT_TRUE(art.font);
    EXPECT_EQ(art.font->height, 16);
    EXPECT_EQ(art.font->glyphs[0x41 * 16], 0x41);
    ASSERT_TRUE(art.palette);
    EXPECT_EQ((*art.palette)[5], (import::Rgb{5, 10, 15}));
}

TEST(IceDraw, RefusalsAndDetection) {
    EXPECT_EQ(error_of([] { import::read_idf(bytes("\x04" "1.4 short")); }),
              "the iCE Draw file ends inside its font and palette");
    EXPECT_EQ(error_of([] { import::read_idf(bytes("1.4")); }), "not an iCE Draw file: it lacks the \\x04 1.4 header");
    EXPECT_EQ(import::read_idf(idf(200, {})).width, 200);
    EXPECT_EQ(error_of([] { import::read_idf(idf(5000, {})); }), "the art is 5000 columns wide; at most 4096 are read");
    EXPECT_EQ(import::detect_source_type("art", idf(80, {})), import::SourceType::idf);
    EXPECT_EQ(import::detect_source_type("ART.IDF", bytes("x")), import::SourceType::idf);
}

}  // namespace
