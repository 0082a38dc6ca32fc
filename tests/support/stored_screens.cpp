#include "support/stored_screens.h"

namespace testing_support {

namespace {

writer::StoredScreen graphics_screen(u8 type, u8 mode, u16 columns, u16 scan_lines, u16 row_bytes) {
    writer::StoredScreen screen;
    screen.screen_type = type;
    screen.screen_mode = mode;
    screen.columns = columns;
    screen.rows = scan_lines;
    screen.row_bytes = row_bytes;
    for (u32 i = 0; i < u32(scan_lines) * row_bytes; ++i) {
        u32 line = i / row_bytes;
        screen.rows_data.push_back(static_cast<u8>(line * 3 + (i % row_bytes) * 7 + 1));
    }
    return screen;
}

}  // namespace

writer::PaletteImage patterned_palette() {
    writer::PaletteImage palette;
    for (u8 i = 0; i < 16; ++i) palette.attribute[i] = static_cast<u8>((i % 2 ? 0x80 : 0x40) | ((i * 9 + 1) & 0x3F));
    palette.attribute[7] = 0xC7;
    palette.overscan = 0xC7;
    for (std::size_t i = 0; i < palette.dac.size(); ++i) palette.dac[i] = static_cast<u8>((i * 7 + 5) % 64);
    return palette;
}

writer::FontSets patterned_fonts(u8 height, bool two_sets) {
    auto set = [height](u8 number) {
        std::vector<u8> patterns(256u * height);
        for (std::size_t i = 0; i < patterns.size(); ++i) patterns[i] = static_cast<u8>(i * 13 + number * 101 + 7);
        return patterns;
    };
    writer::FontSets fonts;
    fonts.height = height;
    fonts.set0 = set(0);
    if (two_sets) fonts.set1 = set(1);
    return fonts;
}

writer::StoredScreen with_palette(writer::StoredScreen screen) {
    if (!screen.block) screen.block.emplace();
    screen.block->palette = patterned_palette();
    return screen;
}

writer::StoredScreen with_fonts(writer::StoredScreen screen, u8 height, bool two_sets) {
    if (!screen.block) screen.block.emplace();
    if (!screen.block->palette) screen.block->palette = patterned_palette();
    screen.block->fonts = patterned_fonts(height, two_sets);
    return screen;
}

writer::StoredScreen cga_screen(u8 mode, u8 colour_select) {
    writer::StoredScreen screen = graphics_screen(viewer::SCREEN_CGA, mode, mode == 6 ? 80 : 40, 200, 80);
    screen.colour_select = colour_select;
    return screen;
}

writer::StoredScreen hercules_screen() {
    writer::StoredScreen screen = graphics_screen(viewer::SCREEN_HERCULES, 7, 90, 348, 90);
    screen.is_colour = false;
    return screen;
}

writer::StoredScreen unknown_type_screen(u8 screen_type) {
    writer::StoredScreen screen = graphics_screen(screen_type, 3, 80, 25, 160);
    return screen;
}

}  // namespace testing_support
