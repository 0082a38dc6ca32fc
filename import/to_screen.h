#pragma once
// Art to stored screen: the text geometry and mode, the palette and fonts;
// the graphics screens.
//
// Text columns: 40 (mode 1), 80 (mode 3) or 132; narrower art is padded
// with blanks on the right to the next of these. 132 columns name the VBE
// text mode of their row count (109h, 10Ah, 10Bh for 25, 43, 50 rows) and
// keep screen mode 3, so a display without it gets the plain mode set.
//
// Text rows, unless the caller names them: the rows that a stored font of
// height h gives on 400 scan lines (400 / h), when that is a row count the
// viewer builds for these columns (25, 28, 43, 50 at 80 columns; 25, 43, 50
// at 132; 25 at 40); else the rows named by the SAUCE font ("IBM VGA50",
// "IBM EGA43"); else the fewest of those row counts that hold the art; art
// taller than all of them keeps its first 25 rows. Shorter art is padded
// with blank rows.

#include <optional>

#include "import/art.h"
#include "writer/stored_screen.h"

namespace import {

struct ImportedScreen {
    writer::StoredScreen screen;
    // iCE art with bright backgrounds: it needs the attribute controller's
    // blink off, which a screen file cannot ask for, so they blink.
    bool needs_blink_off = false;
};

ImportedScreen text_to_screen(const TextArt& art, std::optional<u16> rows = {});
writer::StoredScreen graphics_to_screen(const GraphicsArt& art);

// The text columns and rows that the art gets (see above).
u16 screen_columns(u16 art_width);
u16 screen_rows(const TextArt& art, u16 columns);

writer::PaletteImage palette_image(const Palette16& colours);

// The font/palette block of a text screen with these colours and this font,
// or none when it has neither. The viewer loads a palette from a block
// whenever it is there, so a block with a font has the VGA's own colours
// unless it is given others.
std::optional<writer::FontPaletteBlock> text_block(const std::optional<Palette16>& colours,
                                                   const std::optional<ArtFont>& font);

// Whether a text screen sets attribute bit 7 anywhere: iCE art's bright
// backgrounds, which a screen file shows blinking.
bool has_bright_background(const writer::StoredScreen& screen);

}  // namespace import
