#pragma once
// The text path of an extended file: the screen counts as shown only when
// both its columns and its rows are in place, a stored font's rows judged
// once the font is loaded.

#include "platform/types.h"

namespace viewer {

// After the mode set: the alternate geometries that may give the stored one.
void reach_exact_geometry(u8 columns, u8 rows);
// Draws the screen; false, with the picture still off, when the display
// does not show `columns` x `rows`.
bool draw_exact_text_screen(u8 columns, u8 rows);

}  // namespace viewer
