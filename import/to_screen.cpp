#include "import/to_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "import/error.h"
#include "import/palettes.h"
#include "record/bios_colours.h"

namespace import {

namespace {

// The art's cells, padded with blanks to columns x rows.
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

// The font/palette block of a text screen, or none when it has neither a
// font nor colours of its own. The viewer loads a palette from a block
// whenever it is there, so a block with a font has the VGA's own colours
// unless it is given others.
std::optional<writer::FontPaletteBlock> text_block(const Display& display) {
    if (!display.palette && !display.font) return std::nullopt;
    writer::FontPaletteBlock block;
    block.palette = palette_image(display.palette.value_or(VGA_DEFAULT_PALETTE));
    if (display.font) block.fonts = font_sets(*display.font);
    return block;
}

writer::StoredScreen text_stored(const Piece& piece, const TextArt& art, const Display& d) {
    std::optional<writer::FontPaletteBlock> block = text_block(d);
    const std::vector<u8> cells = piece.exact ? art.cells : screen_cells(art, d.columns, d.piece_rows);
    writer::StoredScreen screen = writer::text_screen(d.columns, d.piece_rows, cells);
    screen.block = std::move(block);
    screen.rows = d.rows;
    screen.extension = writer::Extension{d.ice, d.piece_rows, true};
    screen.screen_mode = d.mode;
    screen.vesa_mode = d.vesa_mode;
    screen.is_colour = d.is_colour;
    return screen;
}

// Scan lines in order, the leftmost pixel in the highest bits.
writer::StoredScreen graphics_stored(const GraphicsArt& art, const Display& d) {
    writer::StoredScreen screen;
    const unsigned bits = art.kind == GraphicsKind::cga_320x200 ? 2 : 1;
    screen.screen_type = art.kind == GraphicsKind::hercules_720x348 ? viewer::SCREEN_HERCULES : viewer::SCREEN_CGA;
    screen.screen_mode = d.mode;
    screen.colour_select = art.colour_select;
    screen.is_colour = d.is_colour;
    screen.columns = d.columns;
    screen.rows = d.rows;
    screen.extension = writer::Extension{};
    screen.row_bytes = static_cast<u16>(graphics_width(art.kind) * bits / 8);
    screen.rows_data.assign(std::size_t{screen.row_bytes} * screen.rows, 0);
    for (std::size_t i = 0; i < art.pixels.size(); ++i) {
        const std::size_t bit = i * bits;
        screen.rows_data[bit / 8] |= static_cast<u8>(art.pixels[i] << (8 - bits - bit % 8));
    }
    return screen;
}

}  // namespace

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

writer::StoredScreen stored_screen(const Piece& piece, const Display& display) {
    const GraphicsArt* graphics = std::get_if<GraphicsArt>(&piece.art);
    writer::StoredScreen screen = graphics ? graphics_stored(*graphics, display)
                                           : text_stored(piece, std::get<TextArt>(piece.art), display);
    screen.sauce = piece.sauce;
    return screen;
}

writer::StoredScreen screen_of_art(std::string_view name, std::span<const u8> bytes, const ReadRequest& request,
                                   const DisplayChoices& choices) {
    const Piece piece = read_piece(name, bytes, request);
    return stored_screen(piece, decide_display(piece, choices));
}

}  // namespace import
