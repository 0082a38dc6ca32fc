// Stored screens written as raw dumps and XBin.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "test_screens.h"
#include "writer/screen_export.h"

namespace {

std::vector<u8> cells_2x2() { return {'a', 0x1F, 'b', 0x2E, 'c', 0x8C, 'd', 0x07}; }

std::vector<u8> header(u16 width, u16 height, u8 font_height, u8 flags) {
    return {'X', 'B', 'I', 'N', 0x1A, u8(width), u8(width >> 8), u8(height), u8(height >> 8), font_height, flags};
}

std::vector<u8> joined(std::vector<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ScreenExport, RawDumpOfTextIsTheCellPairs) {
    EXPECT_EQ(writer::raw_dump(writer::text_screen(2, 2, cells_2x2())), cells_2x2());
}

TEST(ScreenExport, RawDumpOfGraphicsIsTheScanLines) {
    std::mt19937 rng(7);
    const writer::StoredScreen s = writer_test::random_screen(rng, viewer::SCREEN_CGA, 80, 200);
    EXPECT_EQ(writer::raw_dump(s), s.rows_data);
}

TEST(ScreenExport, XbinWithoutBlockHasTheBiosFontHeight) {
    for (const auto& [rows, height] : {std::pair<u16, u8>{25, 16}, {28, 14}, {43, 8}, {50, 8}}) {
        const writer::StoredScreen s = writer::text_screen(1, rows, std::vector<u8>(2u * rows, 0x41));
        const std::vector<u8> x = writer::xbin_file(s);
        EXPECT_EQ(std::vector<u8>(x.begin(), x.begin() + 11), header(1, rows, height, 0x00)) << rows;
        EXPECT_EQ(x.size(), 11u + 2u * rows) << rows;
    }
    EXPECT_EQ(writer::xbin_file(writer::text_screen(2, 2, cells_2x2())),
              joined({header(2, 2, 16, 0x00), cells_2x2()}));
}

// Colour i is the DAC entry that palette register i selects, 6 bits of it.
TEST(ScreenExport, XbinPaletteAndTwoFontSets) {
    writer::StoredScreen s = writer::text_screen(2, 2, cells_2x2());
    writer::PaletteImage palette;
    for (std::size_t i = 0; i < 16; ++i) palette.attribute[i] = static_cast<u8>(0xC0 | (63 - i));
    for (std::size_t i = 0; i < palette.dac.size(); ++i) palette.dac[i] = static_cast<u8>(0x40 | (i / 3));
    const std::vector<u8> set0(256 * 10, 0x55), set1(256 * 10, 0xAA);
    s.block = writer::FontPaletteBlock{palette, writer::FontSets{10, set0, set1}};

    std::vector<u8> colours;
    for (std::size_t i = 0; i < 16; ++i) colours.insert(colours.end(), 3, static_cast<u8>(63 - i));
    EXPECT_EQ(writer::xbin_file(s), joined({header(2, 2, 10, 0x13), colours, set0, set1, cells_2x2()}));

    s.block->fonts->set1.reset();
    s.block->palette.reset();
    EXPECT_EQ(writer::xbin_file(s), joined({header(2, 2, 10, 0x02), set0, cells_2x2()}));
}

TEST(ScreenExport, XbinRefusesGraphics) {
    std::mt19937 rng(7);
    try {
        writer::xbin_file(writer_test::random_screen(rng, viewer::SCREEN_HERCULES, 90, 348));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "a graphics screen has no XBin form: extract it as png or raw");
    }
}

}  // namespace
