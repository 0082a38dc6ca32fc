#pragma once
// Stored screens of every kind, with palettes and fonts whose bytes differ
// from each other and from what any BIOS loads, so a misplaced byte shows.

#include "writer/stored_screen.h"

namespace testing_support {

// Palette values C7h and an overscan of C7h among them, to show the masking.
writer::PaletteImage patterned_palette();
writer::FontSets patterned_fonts(u8 height, bool two_sets);

writer::StoredScreen with_palette(writer::StoredScreen screen);
// A block with a palette (the writer's rule) and one or two font sets.
writer::StoredScreen with_fonts(writer::StoredScreen screen, u8 height, bool two_sets = false);

// CGA graphics of mode 4 (320 x 200) or 6 (640 x 200): 200 scan lines of 80 bytes.
writer::StoredScreen cga_screen(u8 mode, u8 colour_select = 0x30);
// Hercules graphics, 720 x 348: 348 scan lines of 90 bytes.
writer::StoredScreen hercules_screen();
// A screen type the viewer does not know: rows of 160 bytes, four banks.
writer::StoredScreen unknown_type_screen(u8 screen_type = 0x00);

}  // namespace testing_support
