#include "import/to_screen.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "import/error.h"
#include "import/palettes.h"
#include "record/row_layout.h"
#include "record/text_modes.h"
#include "record/bios_colours.h"

namespace import {

namespace {

// The rows of the plain 40-, 80- and 132-column modes; a stored font is
// loaded over them, on 400 scan lines.
constexpr u16 BASE_ROWS = 25;
constexpr unsigned FONT_SCAN_LINES = 400;

bool built(u16 columns, unsigned rows) {
    const std::vector<u16> counts = built_rows(columns);
    return std::find(counts.begin(), counts.end(), rows) != counts.end();
}

// The rows that a SAUCE font name's cell fills: "IBM VGA" is 8 x 16 on 400
// lines, "IBM EGA" 8 x 14 on 350; "IBM VGA50" and "IBM EGA43" are 8 x 8.
// The name may go on with a code page ("IBM VGA50 437").
u16 rows_of_font_name(const std::string& name) {
    const std::string_view prefix = "IBM ";
    if (!name.starts_with(prefix)) return 0;
    std::string_view cell = std::string_view(name).substr(prefix.size());
    cell = cell.substr(0, cell.find(' '));
    if (cell == "VGA50") return 50;
    if (cell == "EGA43") return 43;
    if (cell == "VGA" || cell == "VGA25G" || cell == "EGA") return 25;
    return 0;
}

void check_fits_viewer(u16 columns, unsigned rows) {
    const std::size_t most = viewer::most_text_rows(columns);
    if (rows == 0 || rows > most)
        fail(fmt::format("{} rows of {} columns do not fit the viewer: 1 to {} rows", rows, columns, most));
}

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

}  // namespace

std::vector<u16> built_rows(u16 columns) {
    if (columns == 80) return {25, 28, 43, 50};
    if (columns == 132) return {25, 43, 50};
    return {25};
}

u16 screen_columns(u16 art_width) {
    check_art_width(art_width);
    return art_width <= 40 ? 40 : art_width <= 80 ? 80 : 132;
}

u16 screen_rows(const TextArt& art, u16 columns) {
    if (art.font) return font_rows(art.font->height);
    const u16 named = rows_of_font_name(art.font_name);
    if (named && built(columns, named)) return named;
    for (u16 rows : built_rows(columns))
        if (rows >= art.height) return rows;
    return BASE_ROWS;
}

u16 font_rows(u8 height) { return static_cast<u16>(FONT_SCAN_LINES / height); }

u8 text_mode(u16 columns, u16 rows) {
    if (columns == 40) return 1;
    if (columns == 132) return rows == 43 ? 0x54 : 0x55;
    return 3;
}

void set_text_mode(writer::StoredScreen& screen, bool font) {
    const u16 rows = font ? BASE_ROWS : screen.rows;
    screen.screen_mode = text_mode(screen.columns, rows);
    screen.vesa_mode = viewer::vbe_text_mode(screen.columns, rows);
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

ImportedScreen text_to_screen(const TextArt& art, std::optional<u16> rows) {
    const u16 columns = screen_columns(art.width);
    const u16 screen_height = rows ? *rows : screen_rows(art, columns);
    check_fits_viewer(columns, screen_height);
    const u16 piece_rows = std::max(art.height, screen_height);

    ImportedScreen result;
    result.screen = writer::text_screen(columns, piece_rows, screen_cells(art, columns, piece_rows));
    result.screen.rows = screen_height;
    result.screen.extension = writer::Extension{art.ice, piece_rows};
    set_text_mode(result.screen, art.font.has_value());
    const bool own_palette = art.palette && *art.palette != VGA_DEFAULT_PALETTE;
    result.screen.block = text_block(own_palette ? art.palette : std::nullopt, art.font);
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
    screen.extension = writer::Extension{};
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
