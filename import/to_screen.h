#pragma once
// Art to stored screen: the text geometry and mode, the palette and fonts;
// the graphics screens.
//
// Text columns: 40 (mode 1), 80 (mode 3) or 132 (mode 55h, 54h for 43
// rows, beside the VBE text mode of the rows: 109h, 10Ah, 10Bh for 25, 43,
// 50); narrower art is padded with blanks on the right to the next of these.
//
// Text rows of the display, unless the caller names them: the rows that a
// stored font of height h fills on 400 scan lines (400 / h); else the rows
// of the SAUCE font name's cell ("IBM VGA" and "IBM EGA" 25, "IBM VGA50" 50,
// "IBM EGA43" 43) where the viewer builds them at these columns; else the
// fewest of the row counts it builds (25, 28, 43, 50 at 80 columns; 25, 43,
// 50 at 132; 25 at 40) that hold the art; else 25. The whole piece is
// stored: art taller than the display scrolls, shorter art is padded with
// blank rows. Every screen carries the extension (writer/extended_layout.md),
// with iCE colours for iCE art.

#include <optional>
#include <string>
#include <vector>

#include "import/art.h"
#include "writer/stored_screen.h"

namespace import {

struct ImportedScreen {
    writer::StoredScreen screen;
    std::vector<std::string> notes;  // what the reader says of the piece, a line each
};

ImportedScreen text_to_screen(const TextArt& art, std::optional<u16> rows = {});
writer::StoredScreen graphics_to_screen(const GraphicsArt& art);

// The text columns and display rows that the art gets (see above).
u16 screen_columns(u16 art_width);
u16 screen_rows(const TextArt& art, u16 columns);
// The row counts that the viewer builds at these columns without a font.
std::vector<u16> built_rows(u16 columns);
// The rows that a stored font of this height fills.
u16 font_rows(u8 height);
// The BIOS and VBE modes of a text screen's columns and rows, or, with a
// stored font, those of the 25 rows that the font is loaded over.
void set_text_mode(writer::StoredScreen& screen, bool font);

writer::PaletteImage palette_image(const Palette16& colours);

// The font/palette block of a text screen with these colours and this font,
// or none when it has neither. The viewer loads a palette from a block
// whenever it is there, so a block with a font has the VGA's own colours
// unless it is given others.
std::optional<writer::FontPaletteBlock> text_block(const std::optional<Palette16>& colours,
                                                   const std::optional<ArtFont>& font);

}  // namespace import
