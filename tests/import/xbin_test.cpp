#include "import/xbin.h"

#include "fixtures.h"

namespace {

using fixtures::append;
using fixtures::cell;
using fixtures::error_of;

constexpr u8 PALETTE = 0x01, FONT = 0x02, COMPRESS = 0x04, NON_BLINK = 0x08, CHARS_512 = 0x10;

std::vector<u8> header(u16 width, u16 height, u8 font_height, u8 flags) {
    return {'X', 'B', 'I', 'N', 0x1A, u8(width), u8(width >> 8), u8(height), u8(height >> 8), font_height, flags};
}

std::vector<u8> plain_image(u16 width, u16 height) {
    std::vector<u8> out;
    for (unsigned i = 0; i < unsigned{width} * height; ++i) out.push_back(u8('a' + i % 26)), out.push_back(u8(i));
    return out;
}

TEST(XBin, PlainImageWithPaletteAndFont) {
    std::vector<u8> file = header(3, 2, 8, PALETTE | FONT | NON_BLINK);
    for (int i = 0; i < 48; ++i) file.push_back(u8(i + (i == 47 ? 0x40 : 0)));
    for (int i = 0; i < 256 * 8; ++i) file.push_back(u8(i / 8));
    append(file, plain_image(3, 2));
    const import::TextArt art = import::read_xbin(file);
    EXPECT_EQ(art.width, 3);
    EXPECT_EQ(art.height, 2);
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(art.cells, plain_image(3, 2));
    ASSERT_TRUE(art.palette);
    EXPECT_EQ((*art.palette)[1], (import::Rgb{3, 4, 5}));
    EXPECT_EQ((*art.palette)[15], (import::Rgb{45, 46, 47}));  // 6 bits kept
    ASSERT_TRUE(art.font);
    EXPECT_EQ(art.font->height, 8);
    EXPECT_EQ(art.font->count(), 256u);
    EXPECT_EQ(art.font->glyphs[8 * 65], 65);
}

TEST(XBin, NoPaletteOrFontMeansTheDefaults) {
    std::vector<u8> file = header(2, 1, 0, 0);
    append(file, plain_image(2, 1));
    const import::TextArt art = import::read_xbin(file);
    EXPECT_FALSE(art.palette);
    EXPECT_FALSE(art.font);
    EXPECT_FALSE(art.ice);
}

TEST(XBin, FontOf512Characters) {
    std::vector<u8> file = header(1, 1, 32, FONT | CHARS_512);
    file.resize(file.size() + 512 * 32, 0x5A);
    append(file, plain_image(1, 1));
    const import::TextArt art = import::read_xbin(file);
    ASSERT_TRUE(art.font);
    EXPECT_EQ(art.font->count(), 512u);
    EXPECT_EQ(art.font->height, 32);
}

TEST(XBin, CompressedRunsOfEachKind) {
    std::vector<u8> file = header(4, 2, 0, COMPRESS);
    append(file, {0x01, 'A', 1, 'B', 2,          // two plain pairs
                  0x41, 'C', 3, 4,               // one character, two attributes
                  0x82, 5, 'D', 'E', 'F',        // one attribute, three characters
                  0xC0, 'G', 6});                // one pair once
    const import::TextArt art = import::read_xbin(file);
    const std::vector<u8> expected = {'A', 1, 'B', 2, 'C', 3, 'C', 4, 'D', 5, 'E', 5, 'F', 5, 'G', 6};
    EXPECT_EQ(art.cells, expected) << "a run carries over into the next row";
}

TEST(XBin, RunOf64) {
    std::vector<u8> file = header(64, 1, 0, COMPRESS);
    append(file, {0xFF, 'Z', 0x1F});
    const import::TextArt art = import::read_xbin(file);
    EXPECT_EQ(cell(art, 0, 63), std::make_pair(u8{'Z'}, u8{0x1F}));
}

TEST(XBin, MalformedFiles) {
    struct Case {
        const char* name;
        std::vector<u8> file;
        std::string message;
    };
    auto with = [](std::vector<u8> head, std::vector<u8> rest) { append(head, rest); return head; };
    const std::vector<Case> cases = {
        {"short_header", {'X', 'B', 'I', 'N', 0x1A, 1}, "the XBin file ends inside its header"},
        {"wrong_id", with({'X', 'B', 'I', 'M', 0x1A, 1, 0, 1, 0, 16, 0}, {}),
         "the file is not XBin: it does not begin with \"XBIN\""},
        {"no_cells", header(0, 5, 16, 0), "the XBin image is 0 x 5: it holds no cells"},
        {"too_wide", header(4097, 1, 16, 0), "the art is 4097 columns wide; at most 4096 are read"},
        {"font_too_tall", header(1, 1, 33, FONT), "the XBin font is 33 lines high; text mode takes 1 to 32"},
        {"font_of_height_0", header(1, 1, 0, FONT), "the XBin font is 0 lines high; text mode takes 1 to 32"},
        {"512_without_font", header(1, 1, 16, CHARS_512), "the XBin file asks for 512 characters but has no font"},
        {"short_palette", with(header(1, 1, 16, PALETTE), std::vector<u8>(47)), "the XBin file ends inside its palette"},
        {"short_font", with(header(1, 1, 8, FONT), std::vector<u8>(2047)), "the XBin file ends inside its font"},
        {"short_image", with(header(2, 2, 16, 0), std::vector<u8>(7)), "the XBin file ends inside its image"},
        {"compressed_cut_at_count", with(header(4, 1, 16, COMPRESS), {0xC1, 'A', 7}),
         "the XBin file ends inside its compressed image"},
        {"compressed_cut_in_run", with(header(4, 1, 16, COMPRESS), {0x03, 'A', 7, 'B'}),
         "the XBin file ends inside its compressed image"},
        {"compressed_cut_before_value", with(header(4, 1, 16, COMPRESS), {0xC3}),
         "the XBin file ends inside its compressed image"},
        {"compressed_past_the_end", with(header(4, 1, 16, COMPRESS), {0xC4, 'A', 7}),
         "the XBin compressed image runs past the image's end"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of([&] { import::read_xbin(c.file); }), c.message) << c.name;
}

TEST(XBin, SauceIsNotTakenForImage) {
    std::vector<u8> file = header(80, 1, 16, 0);
    append(file, std::vector<u8>(100));
    EXPECT_EQ(error_of([&] { import::read_xbin(fixtures::with_sauce(file, {.data_type = 6})); }),
              "the XBin file ends inside its image");
}

}  // namespace
