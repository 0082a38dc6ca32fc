#include "import/display.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "import/error.h"
#include "import/palettes.h"
#include "record/row_layout.h"
#include "record/text_modes.h"

namespace import {

namespace {

// The rows of the plain 40-, 80- and 132-column modes; a stored font is
// loaded over them, on 400 scan lines.
constexpr u16 BASE_ROWS = 25;
constexpr unsigned FONT_SCAN_LINES = 400;
constexpr u8 MONO_TEXT_MODE = 7;

// The row counts that the viewer builds at these columns without a font.
std::vector<u16> built_rows(u16 columns) {
    if (columns == 80) return {25, 28, 43, 50};
    if (columns == 132) return {25, 43, 50};
    return {25};
}

// The rows that a stored font of this height fills.
u16 font_rows(u8 height) { return static_cast<u16>(FONT_SCAN_LINES / height); }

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

u16 screen_columns(u16 art_width) {
    check_art_width(art_width);
    if (art_width > MAX_SCREEN_COLUMNS)
        fail(fmt::format("the art is {} columns wide; text screens have at most {}", art_width, MAX_SCREEN_COLUMNS));
    return art_width <= 40 ? 40 : art_width <= 80 ? 80 : MAX_SCREEN_COLUMNS;
}

struct Rows {
    u16 rows;
    RowsFrom from;
};

Rows display_rows(const TextArt& art, u16 columns, const std::optional<ArtFont>& font, std::optional<u16> chosen) {
    if (chosen) return {*chosen, RowsFrom::chosen};
    if (font) return {font_rows(font->height), RowsFrom::font};
    const u16 named = rows_of_font_name(art.font_name);
    if (named && built(columns, named)) return {named, RowsFrom::font_name};
    return {BASE_ROWS, RowsFrom::standard};
}

u8 text_mode(u16 columns, u16 rows) {
    if (columns == 40) return 1;
    if (columns == 132) return rows == 43 ? 0x54 : 0x55;
    return 3;
}

// "25, 28, 43 or 50"
std::string either(const std::vector<u16>& counts) {
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i)
        text += fmt::format("{}{}", i == 0 ? "" : i + 1 == counts.size() ? " or " : ", ", counts[i]);
    return text;
}

// How to make a text screen that some adapter shows.
std::string geometry_fix(const Display& d, const DisplayChoices& choices) {
    if (choices.mode) return "leave out --mode";
    if (choices.mono) return "leave out --mono";
    if (d.columns != 40 && d.columns != 80 && d.columns != 132) return "give --columns 40, 80 or 132";
    if (d.font && font_rows(d.font->height) != d.rows)
        return fmt::format("its {}-line font gives {} rows: give --rows {} or leave the font out", d.font->height,
                           font_rows(d.font->height), font_rows(d.font->height));
    return fmt::format("give --rows {}", either(built_rows(d.columns)));
}

std::optional<std::string> unusual_rows(const Display& d) {
    if (d.rows_from != RowsFrom::font || built(d.columns, d.rows)) return std::nullopt;
    return fmt::format("its {}-line font gives {} rows of {} columns", d.font->height, d.rows, d.columns);
}

Display text_display(const Piece& piece, const TextArt& art, const DisplayChoices& choices, bool any_width) {
    const std::optional<ArtFont> font = choices.font ? choices.font : art.font;
    Display d;
    if (any_width && art.width > MAX_SCREEN_COLUMNS) {
        d.columns = art.width;
        d.beyond_screens = true;
        const Rows rows = display_rows(art, MAX_SCREEN_COLUMNS, font, choices.rows);
        d.rows = rows.rows;
        d.rows_from = rows.from;
    } else if (piece.exact) {
        d.columns = art.width;
        d.rows = art.height;
        d.rows_from = RowsFrom::exact;
    } else {
        d.columns = screen_columns(art.width);
        const Rows rows = display_rows(art, d.columns, font, choices.rows);
        d.rows = rows.rows;
        d.rows_from = rows.from;
        check_fits_viewer(d.columns, d.rows);
    }
    d.piece_rows = std::max(art.height, d.rows);
    d.font = font;
    d.fix = geometry_fix(d, choices);
    d.note = unusual_rows(d);
    // A stored font is loaded over the 25 rows of the plain mode.
    const u16 mode_rows = font ? BASE_ROWS : d.rows;
    d.mode = text_mode(d.columns, mode_rows);
    d.vesa_mode = viewer::vbe_text_mode(d.columns, mode_rows);
    if (choices.mono) {
        d.is_colour = false;
        d.mode = MONO_TEXT_MODE;
    }
    if (choices.mode) d.mode = *choices.mode;
    d.ice = choices.ice.value_or(art.ice);
    const bool own_palette = art.palette && *art.palette != VGA_DEFAULT_PALETTE;
    d.palette = choices.palette ? *choices.palette : own_palette ? art.palette : std::nullopt;
    return d;
}

Display graphics_display(const GraphicsArt& art, const DisplayChoices& choices) {
    if (choices.rows || choices.font) fail("a graphics screen takes neither a row count nor a font");
    Display d;
    // Characters of 8 pixels a line, as the BIOS counts them; 40 in the
    // 4-colour mode, whose pixels are two dots wide.
    d.columns = art.kind == GraphicsKind::cga_320x200 ? 40 : static_cast<u16>(graphics_width(art.kind) / 8);
    d.rows = d.piece_rows = graphics_height(art.kind);
    d.rows_from = RowsFrom::graphics;
    d.mode = art.kind == GraphicsKind::cga_320x200 ? 4 : art.kind == GraphicsKind::cga_640x200 ? 6 : 7;
    d.is_colour = art.kind != GraphicsKind::hercules_720x348;
    d.fix = geometry_fix(d, choices);
    return d;
}

}  // namespace

Display decide_display(const Piece& piece, const DisplayChoices& choices) {
    if (const GraphicsArt* graphics = std::get_if<GraphicsArt>(&piece.art)) return graphics_display(*graphics, choices);
    return text_display(piece, std::get<TextArt>(piece.art), choices, false);
}

Display picture_display(const Piece& piece, const DisplayChoices& choices) {
    if (const GraphicsArt* graphics = std::get_if<GraphicsArt>(&piece.art)) return graphics_display(*graphics, choices);
    return text_display(piece, std::get<TextArt>(piece.art), choices, true);
}

}  // namespace import
