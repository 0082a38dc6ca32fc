#include "import/bin.h"

#include "import/adf.h"
#include "fixtures.h"

namespace {

using fixtures::cell;
using fixtures::error_of;
using fixtures::pairs;
using fixtures::with_sauce;

TEST(Bin, WidthComesFromOptionThenSauceThen80) {
    const std::vector<u8> image = pairs(160);
    EXPECT_EQ(import::read_bin(image).width, 80);
    EXPECT_EQ(import::read_bin(image).height, 2);
    const import::TextArt sauce_width = import::read_bin(with_sauce(image, {.data_type = 5, .file_type = 20}));
    EXPECT_EQ(sauce_width.width, 40);
    EXPECT_EQ(sauce_width.height, 4);
    EXPECT_EQ(import::read_bin(with_sauce(image, {.data_type = 5, .file_type = 20}), 32).width, 32);
    EXPECT_EQ(import::read_bin(with_sauce(image, {.data_type = 5, .file_type = 0})).width, 80);
}

TEST(Bin, LastRowIsFilledWithBlanks) {
    const import::TextArt art = import::read_bin(pairs(81));
    EXPECT_EQ(art.height, 2);
    EXPECT_EQ(cell(art, 1, 0), std::make_pair(u8{'A' + 80 % 26}, u8{80}));
    EXPECT_EQ(cell(art, 1, 1), std::make_pair(u8{' '}, u8{0x07}));
}

TEST(Bin, EndOfFileMarkBeforeSauceIsNotACell) {
    const import::TextArt art = import::read_bin(with_sauce(pairs(80), {.data_type = 5, .file_type = 40}));
    EXPECT_EQ(art.height, 1);
    // Without SAUCE, an attribute of 1Ah at the end is a cell like any other.
    std::vector<u8> image = pairs(81);
    image.back() = 0x1A;
    EXPECT_EQ(cell(import::read_bin(image), 1, 0).second, 0x1A);
}

TEST(Bin, SauceFlagsOfBinaryText) {
    const import::TextArt art = import::read_bin(
        with_sauce(pairs(80), {.data_type = 5, .file_type = 40, .flags = 0x03, .font_name = "IBM VGA"}));
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(art.letter_spacing, 8);
    EXPECT_EQ(art.font_name, "IBM VGA");
    EXPECT_FALSE(import::read_bin(with_sauce(pairs(80), {.data_type = 1, .flags = 0x01})).ice);
}

TEST(Bin, RefusesWhatHoldsNoCellsOrIsTooWideToRead) {
    EXPECT_EQ(error_of([] { import::read_bin(std::vector<u8>{0x41}); }), "the BIN file holds no character cells");
    EXPECT_EQ(error_of([] { import::read_bin(with_sauce({}, {.data_type = 5})); }),
              "the BIN file holds no character cells");
    EXPECT_EQ(import::read_bin(with_sauce(pairs(160), {.data_type = 5, .file_type = 80})).width, 160);
    EXPECT_EQ(error_of([] { import::read_bin(pairs(4097), 4097); }), "the art is 4097 columns wide; at most 4096 are read");
}

std::vector<u8> adf_file(std::size_t cells) {
    std::vector<u8> file{1};
    for (int i = 0; i < 192; ++i) file.push_back(static_cast<u8>(i % 64 + (i == 0 ? 0xC0 : 0)));
    for (int i = 0; i < 4096; ++i) file.push_back(static_cast<u8>(i / 16));
    fixtures::append(file, pairs(cells));
    return file;
}

TEST(Adf, PaletteFontAndImage) {
    const import::TextArt art = import::read_adf(adf_file(100));
    EXPECT_EQ(art.width, 80);
    EXPECT_EQ(art.height, 2);
    EXPECT_TRUE(art.ice);
    EXPECT_EQ(cell(art, 1, 19), std::make_pair(u8{'A' + 99 % 26}, u8{99}));
    ASSERT_TRUE(art.palette);
    // Colour i is the DAC entry of palette register i: 6 is entry 20, 8 is entry 56.
    const auto entry = [](unsigned e) { return import::Rgb{u8((3 * e) % 64), u8((3 * e + 1) % 64), u8((3 * e + 2) % 64)}; };
    EXPECT_EQ((*art.palette)[0], entry(0));  // masked to 6 bits
    EXPECT_EQ((*art.palette)[5], entry(5));
    EXPECT_EQ((*art.palette)[6], entry(20));
    EXPECT_EQ((*art.palette)[8], entry(56));
    EXPECT_EQ((*art.palette)[15], entry(63));
    ASSERT_TRUE(art.font);
    EXPECT_EQ(art.font->height, 16);
    EXPECT_EQ(art.font->count(), 256u);
    EXPECT_EQ(art.font->glyphs[16 * 200], 200);
}

TEST(Adf, SauceAndItsMarkAreNotCells) {
    EXPECT_EQ(import::read_adf(with_sauce(adf_file(80), {.data_type = 1})).height, 1);
}

TEST(Adf, RefusesShortFiles) {
    std::vector<u8> short_file = adf_file(0);
    short_file.pop_back();
    EXPECT_EQ(error_of([&] { import::read_adf(short_file); }), "the ADF file ends inside its palette and font");
    EXPECT_EQ(error_of([] { import::read_adf(adf_file(0)); }), "the ADF file holds no character cells");
}

}  // namespace
