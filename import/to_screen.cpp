#include "import/to_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "import/error.h"
#include "import/palettes.h"
#include "record/row_layout.h"
#include "record/text_modes.h"
#include "record/bios_colours.h"

namespace import {

namespace {

std::vector<u16> built_rows(u16 columns) {
    if (columns == 80) return {25, 28, 43, 50};
    if (columns == 132) return {25, 43, 50};
    return {25};
}

bool built(u16 columns, unsigned rows) {
    const std::vector<u16> counts = built_rows(columns);
    return std::find(counts.begin(), counts.end(), rows) != counts.end();
}

u16 rows_of_font_name(const std::string& name) {
    if (name.starts_with("IBM VGA50")) return 50;
    if (name.starts_with("IBM EGA43")) return 43;
    return 0;
}

void check_fits_viewer(u16 columns, unsigned rows) {
    const std::size_t most = viewer::most_text_rows(columns);
    if (rows == 0 || rows > most)
        fail(fmt::format("{} rows of {} columns do not fit the viewer: 1 to {} rows", rows, columns, most));
}

// The art's cells, cut or padded with blanks to columns x rows.
std::vector<u8> screen_cells(const TextArt& art, u16 columns, u16 rows) {
    std::vector<u8> cells(2u * columns * rows);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = BLANK_CHAR;
        cells[i + 1] = BLANK_ATTR;
    }
    const std::size_t art_row = 2u * art.width;
    for (std::size_t row = 0; row < std::min<std::size_t>(rows, art.height); ++row)
        std::copy_n(art.cells.begin() + row * art_row, art_row, cells.begin() + row * 2u * columns);
    return cells;
}

writer::FontSets font_sets(const ArtFont& font) {
    if (font.count() < 256) fail(fmt::format("the font has {} characters; a font set has 256", font.count()));
    const std::size_t set_size = 256u * font.height;
    writer::FontSets sets;
    sets.height = font.height;
    sets.set0.assign(font.glyphs.begin(), font.glyphs.begin() + set_size);
    if (font.count() >= 512) sets.set1.emplace(font.glyphs.begin() + set_size, font.glyphs.begin() + 2 * set_size);
    return sets;
}

}  // namespace

u16 screen_columns(u16 art_width) {
    check_art_width(art_width);
    return art_width <= 40 ? 40 : art_width <= 80 ? 80 : 132;
}

u16 screen_rows(const TextArt& art, u16 columns) {
    if (art.font && built(columns, 400 / art.font->height)) return static_cast<u16>(400 / art.font->height);
    const u16 named = rows_of_font_name(art.font_name);
    if (named && built(columns, named)) return named;
    for (u16 rows : built_rows(columns))
        if (rows >= art.height) return rows;
    return 25;
}

writer::PaletteImage palette_image(const Palette16& colours) {
    writer::PaletteImage image;
    std::copy(std::begin(viewer::BIOS_PALETTE_REGISTERS), std::end(viewer::BIOS_PALETTE_REGISTERS),
              image.attribute.begin());
    auto set_dac = [&image](std::size_t entry, Rgb colour) {
        image.dac[3 * entry] = colour.r;
        image.dac[3 * entry + 1] = colour.g;
        image.dac[3 * entry + 2] = colour.b;
    };
    for (u8 entry = 0; entry < 64; ++entry) set_dac(entry, ega_colour(entry));
    for (std::size_t i = 0; i < 16; ++i) set_dac(viewer::BIOS_PALETTE_REGISTERS[i], colours[i]);
    return image;
}

std::optional<writer::FontPaletteBlock> text_block(const std::optional<Palette16>& colours,
                                                   const std::optional<ArtFont>& font) {
    if (!colours && !font) return std::nullopt;
    writer::FontPaletteBlock block;
    block.palette = palette_image(colours.value_or(VGA_DEFAULT_PALETTE));
    if (font) block.fonts = font_sets(*font);
    return block;
}

bool has_bright_background(const writer::StoredScreen& screen) {
    if (screen.screen_type != viewer::SCREEN_TEXT) return false;
    const std::size_t width = screen.row_bytes;
    for (std::size_t row = 0; row < screen.rows; ++row)
        for (std::size_t column = 0; column < width; ++column)
            if (screen.rows_data[(2 * row + 1) * width + column] & 0x80) return true;
    return false;
}

ImportedScreen text_to_screen(const TextArt& art, std::optional<u16> rows) {
    const u16 columns = screen_columns(art.width);
    const u16 screen_height = rows ? *rows : screen_rows(art, columns);
    check_fits_viewer(columns, screen_height);

    ImportedScreen result;
    result.screen = writer::text_screen(columns, screen_height, screen_cells(art, columns, screen_height),
                                        columns == 40 ? 1 : 3);
    result.screen.vesa_mode = viewer::vbe_text_mode(columns, screen_height);
    const bool own_palette = art.palette && *art.palette != VGA_DEFAULT_PALETTE;
    result.screen.block = text_block(own_palette ? art.palette : std::nullopt, art.font);
    result.needs_blink_off = art.ice && has_bright_background(result.screen);
    return result;
}

writer::StoredScreen graphics_to_screen(const GraphicsArt& art) {
    writer::StoredScreen screen;
    const u16 width = graphics_width(art.kind);
    const unsigned bits = art.kind == GraphicsKind::cga_320x200 ? 2 : 1;
    screen.screen_type = art.kind == GraphicsKind::hercules_720x348 ? viewer::SCREEN_HERCULES : viewer::SCREEN_CGA;
    screen.screen_mode = art.kind == GraphicsKind::cga_320x200 ? 4 : art.kind == GraphicsKind::cga_640x200 ? 6 : 7;
    screen.colour_select = art.colour_select;
    screen.is_colour = art.kind != GraphicsKind::hercules_720x348;
    screen.columns = static_cast<u16>(width / 8);  // characters of 8 pixels a line, as the BIOS counts them
    if (art.kind == GraphicsKind::cga_320x200) screen.columns = 40;
    screen.rows = graphics_height(art.kind);
    screen.row_bytes = static_cast<u16>(width * bits / 8);
    // Scan lines in order, the leftmost pixel in the highest bits.
    screen.rows_data.assign(std::size_t{screen.row_bytes} * screen.rows, 0);
    for (std::size_t i = 0; i < art.pixels.size(); ++i) {
        const std::size_t bit = i * bits;
        screen.rows_data[bit / 8] |= static_cast<u8>(art.pixels[i] << (8 - bits - bit % 8));
    }
    return screen;
}

}  // namespace import
