#pragma once
// Art files of our own making that look like the pieces of an art pack: tall
// ANSI scrolls with shaded panels, boxed text and block letters, iCE
// colours, 40- and 132-column screens, XBin with its own font and palette.
// Each comes with the cells that a reader of the file must see.

#include <string>
#include <vector>

#include "platform/types.h"

namespace testing_support {

struct RealArt {
    std::string name;        // a file name with the kind's extension
    std::vector<u8> bytes;   // the file
    u16 columns = 80, rows = 0;
    std::vector<u8> cells;   // character, attribute; row by row
    u8 font_height = 0;      // of the font the file carries, 0 without one
};

// The piece's cells: `seed` varies the drawing, `ice` uses bright
// backgrounds (attribute bit 7) where a blinking piece keeps them dark.
std::vector<u8> art_cells(u16 columns, u16 rows, unsigned seed, bool ice);

// ANSI with a SAUCE record of its width, height, iCE flag and font name.
// Rows end in CR LF where the rest of the row is blank, else wrap.
RealArt ansi_art(const std::string& name, u16 columns, u16 rows, unsigned seed, bool ice,
                 const std::string& font_name = "");
// BIN (character/attribute pairs) with a SAUCE record of its width.
RealArt bin_art(const std::string& name, u16 columns, u16 rows, unsigned seed);
// XBin, compressed, with its own palette and a font of this height.
RealArt xbin_art(const std::string& name, u16 columns, u16 rows, unsigned seed, u8 font_height, bool ice = false);
// The cells alone, as `make --raw` takes them.
RealArt raw_art(const std::string& name, u16 columns, u16 rows, unsigned seed);

}  // namespace testing_support
