// Finding the FontPaletteBlock and the compressed data.

#include <gtest/gtest.h>

#include "screen/decoder.h"
#include "record/screen_layout.h"
#include "support/viewer_runs.h"
#include "writer/screen_file.h"

using namespace testing_support;

namespace {

writer::FontSets font_sets(u8 height, bool two) {
    writer::FontSets fonts;
    fonts.height = height;
    fonts.set0.assign(256u * height, 0x11);
    if (two) fonts.set1 = std::vector<u8>(256u * height, 0x22);
    return fonts;
}

viewer::ViewerState located(const std::vector<u8>& file) {
    auto machine = loaded_machine(file);
    run_routine(*machine, [] { viewer::locate_screen_data(); });
    return record(*machine);
}

TEST(Layout, WithoutABlockTheDataFollowsTheHeader) {
    viewer::ViewerState s = located(text_screen_file());
    EXPECT_EQ(s.data_ptr, 0x1040);
    EXPECT_EQ(s.screen_palette_ptr, 0);
    EXPECT_EQ(s.screen_palette_len, 0);
    EXPECT_EQ(s.screen_font_ptr, 0);
    EXPECT_EQ(s.font_set_size, 0);
    EXPECT_EQ(s.font_pair, 0);
}

struct BlockCase {
    const char* name;
    bool palette;
    std::optional<writer::FontSets> fonts;
    u16 palette_len;
    u16 font_set_size;
    u16 data_after_fonts;  // data_ptr - screen_font_ptr
};

class Block : public ::testing::TestWithParam<BlockCase> {};

TEST_P(Block, PointersFollowTheStoredLengths) {
    const BlockCase& c = GetParam();
    writer::StoredScreen screen = patterned_text_screen();
    screen.block = writer::FontPaletteBlock{};
    if (c.palette) screen.block->palette = writer::PaletteImage{};
    screen.block->fonts = c.fonts;
    // The writer stores no block without a palette; other writers may.
    const std::vector<u8> file =
        c.palette ? screen_file(screen)
                  : with_compressed_data(text_screen_file(), writer::font_palette_block(*screen.block));
    viewer::ViewerState s = located(file);
    EXPECT_EQ(s.screen_palette_ptr, 0x1044);
    EXPECT_EQ(s.screen_palette_len, c.palette_len);
    EXPECT_EQ(s.font_set_size, c.font_set_size);
    EXPECT_EQ(s.screen_font_ptr, 0x1044 + c.palette_len + 4);
    EXPECT_EQ(s.data_ptr, s.screen_font_ptr + c.data_after_fonts);
    EXPECT_EQ(low_byte(s.font_pair) != high_byte(s.font_pair), c.fonts && c.fonts->set1.has_value());
}

INSTANTIATE_TEST_SUITE_P(Blocks, Block, ::testing::Values(
    BlockCase{"one_set_16", true, font_sets(16, false), 785, 0x1000, 0x1000},
    BlockCase{"two_sets_8", true, font_sets(8, true), 785, 0x0800, 0x1000},
    BlockCase{"palette_only", true, std::nullopt, 785, 0, 0},
    BlockCase{"fonts_only", false, font_sets(14, false), 0, 0x0E00, 0x0E00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, ALengthPastTheFileStopsAtTheImageEnd) {
    writer::StoredScreen screen = patterned_text_screen();
    screen.block = writer::FontPaletteBlock{writer::PaletteImage{}, std::nullopt};
    std::vector<u8> file = screen_file(screen);
    file[0xB0 + 0x1042] = 0x00;  // palette length F000h
    file[0xB0 + 0x1043] = 0xF0;
    auto machine = loaded_machine(file);
    run_routine(*machine, [] { viewer::locate_screen_data(); });
    u32 image_end = u32(record(*machine).image_pages) * 512 - 0xB0;
    EXPECT_EQ(record(*machine).font_set_size, 0);
    EXPECT_EQ(record(*machine).data_ptr, image_end);
}

}  // namespace
