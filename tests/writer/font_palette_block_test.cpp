// The optional block behind the header: palette image and font sets.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "test_screens.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace {

writer::PaletteImage sample_palette() {
    writer::PaletteImage p;
    std::iota(p.attribute.begin(), p.attribute.end(), u8{0x30});
    p.overscan = 0xC7;
    for (std::size_t i = 0; i < p.dac.size(); ++i) p.dac[i] = static_cast<u8>(i % 64);
    return p;
}

std::vector<u8> font_set(u8 height, u8 seed) {
    std::vector<u8> set(256u * height);
    for (std::size_t i = 0; i < set.size(); ++i) set[i] = static_cast<u8>(i * 7 + seed);
    return set;
}

std::vector<u8> palette_bytes(const writer::PaletteImage& p) {
    std::vector<u8> bytes(p.attribute.begin(), p.attribute.end());
    bytes.push_back(p.overscan);
    bytes.insert(bytes.end(), p.dac.begin(), p.dac.end());
    return bytes;
}

void append(std::vector<u8>& out, const std::vector<u8>& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

struct BlockCase {
    std::string name;
    writer::FontPaletteBlock block;
    std::vector<u8> expected;  // the bytes from 10F0h up to the compressed data
    u16 palette_length, font_set_size;
    int font_sets;
};

std::vector<BlockCase> block_cases() {
    const writer::PaletteImage palette = sample_palette();
    const std::vector<u8> set0 = font_set(16, 1), set1 = font_set(16, 2), set8 = font_set(8, 3);
    std::vector<BlockCase> cases;

    BlockCase one{"one set of height 16", {palette, writer::FontSets{16, set0, {}}}, {0x00, 0xAA, 0x11, 0x03}, 785,
                  0x1000, 1};
    append(one.expected, palette_bytes(palette));
    append(one.expected, {0x00, 0x10, 0x00, 0x00});
    append(one.expected, set0);
    cases.push_back(one);

    BlockCase two{"two sets", {palette, writer::FontSets{16, set0, set1}}, {0x00, 0xAA, 0x11, 0x03}, 785, 0x1000, 2};
    append(two.expected, palette_bytes(palette));
    append(two.expected, {0x00, 0x10, 0x00, 0x01});
    append(two.expected, set0);
    append(two.expected, set1);
    cases.push_back(two);

    BlockCase palette_only{"palette only", {palette, {}}, {0x00, 0xAA, 0x11, 0x03}, 785, 0, 0};
    append(palette_only.expected, palette_bytes(palette));
    append(palette_only.expected, {0x00, 0x00, 0x00, 0x00});
    cases.push_back(palette_only);

    BlockCase height_8{"one set of height 8", {palette, writer::FontSets{8, set8, {}}}, {0x00, 0xAA, 0x11, 0x03}, 785,
                       0x0800, 1};
    append(height_8.expected, palette_bytes(palette));
    append(height_8.expected, {0x00, 0x08, 0x00, 0x00});
    append(height_8.expected, set8);
    cases.push_back(height_8);
    return cases;
}

TEST(FontPaletteBlock, BytesAndReadBack) {
    for (const BlockCase& c : block_cases()) {
        writer::StoredScreen s = writer_test::text_screen_compressing_to(200);
        s.block = c.block;
        const std::vector<u8> f = writer::build_screen_file(s);
        ASSERT_EQ(f.size(), writer_test::layout_size(4336 + c.expected.size() + 200)) << c.name;
        EXPECT_EQ(std::vector<u8>(f.begin() + 4336, f.begin() + 4336 + static_cast<std::ptrdiff_t>(c.expected.size())),
                  c.expected)
            << c.name;

        const reader::ScreenFileInfo info = reader::read_screen_file(f);
        ASSERT_TRUE(info.block) << c.name;
        EXPECT_EQ(info.block->palette_length, c.palette_length) << c.name;
        EXPECT_EQ(info.block->font_set_size, c.font_set_size) << c.name;
        EXPECT_EQ(info.block->font_sets, c.font_sets) << c.name;
        EXPECT_EQ(info.data_offset, 4336 + c.expected.size()) << c.name;
        ASSERT_TRUE(info.code) << c.name;
        EXPECT_EQ(info.file_size, writer_test::layout_size(info.data_end())) << c.name;
        EXPECT_EQ(info.rows_data, s.rows_data) << c.name;

        const writer::StoredScreen again = reader::stored_screen(info);
        ASSERT_TRUE(again.block && again.block->palette) << c.name;
        EXPECT_EQ(palette_bytes(*again.block->palette), palette_bytes(*c.block.palette)) << c.name;
        EXPECT_EQ(again.block->fonts.has_value(), c.block.fonts.has_value()) << c.name;
        if (c.block.fonts) {
            EXPECT_EQ(again.block->fonts->height, c.block.fonts->height) << c.name;
            EXPECT_EQ(again.block->fonts->set0, c.block.fonts->set0) << c.name;
            EXPECT_EQ(again.block->fonts->set1, c.block.fonts->set1) << c.name;
        }
        EXPECT_EQ(writer::build_screen_file(again), f) << c.name;
    }
}

// The viewer loads a palette whenever the block is there: without one it
// would take the font words and the fonts (or the rows) as colours.
TEST(FontPaletteBlock, RefusesABlockWithoutAPalette) {
    const char* refusal =
        "a font/palette block without a palette: the viewer would take its colours from the bytes that follow";
    for (const writer::FontPaletteBlock& block :
         {writer::FontPaletteBlock{{}, writer::FontSets{8, font_set(8, 3), {}}}, writer::FontPaletteBlock{}}) {
        writer::StoredScreen s = writer_test::text_screen_compressing_to(200);
        s.block = block;
        try {
            writer::build_screen_file(s);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), refusal);
        }
    }
}

// Blocks that other writers made: a palette part shorter than a palette
// image is no palette, and a set is 256 characters of the height byte
// whatever the set size's low byte adds.
TEST(FontPaletteBlock, StoredScreenOfAForeignBlock) {
    writer::StoredScreen s = writer_test::text_screen_compressing_to(200);
    std::vector<u8> file = writer_test::capture_tool_file(s);
    std::vector<u8> block = {0x00, 0xAA, 0x03, 0x00, 1, 2, 3, 0x10, 0x08, 0x00, 0x01};
    std::vector<u8> sets(2 * 0x0810, 0);
    for (std::size_t i = 0; i < sets.size(); ++i) sets[i] = static_cast<u8>(i / 0x0810 + 1);
    append(block, sets);
    file.insert(file.begin() + 4336, block.begin(), block.end());

    const writer::StoredScreen again = reader::stored_screen(reader::read_screen_file(file));
    ASSERT_TRUE(again.block && again.block->fonts);
    EXPECT_FALSE(again.block->palette);
    EXPECT_EQ(again.block->fonts->height, 8);
    EXPECT_EQ(again.block->fonts->set0, std::vector<u8>(2048, 1));
    EXPECT_EQ(again.block->fonts->set1, std::vector<u8>(2048, 2));
    EXPECT_EQ(again.rows_data, s.rows_data);
}

TEST(FontPaletteBlock, RefusesFontsOfTheWrongShape) {
    auto refusal = [](writer::FontSets fonts) {
        writer::StoredScreen s = writer_test::text_screen_compressing_to(200);
        s.block = writer::FontPaletteBlock{sample_palette(), fonts};
        try {
            writer::build_screen_file(s);
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("accepted");
    };
    EXPECT_EQ(refusal({0, {}, {}}), "font height 0 is outside 1-32");
    EXPECT_EQ(refusal({33, font_set(33, 0), {}}), "font height 33 is outside 1-32");
    EXPECT_EQ(refusal({16, font_set(14, 0), {}}), "font set 0 is 3584 bytes; height 16 needs 4096");
    EXPECT_EQ(refusal({16, font_set(16, 0), font_set(8, 0)}), "font set 1 is 2048 bytes; height 16 needs 4096");
}

}  // namespace
