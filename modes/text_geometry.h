#pragma once
// Text geometries that a plain mode set does not give: 43-, 50- and 28-line
// EGA/VGA text from the ROM fonts, and 132-column text through VBE.

#include "platform/platform.h"

namespace viewer {

void set_43_line_text();
void set_50_line_text();
void set_28_line_text();
// The 50-, 28- or 43-line text (44 counts as 43) for that row count;
// false, with nothing done, for any other.
bool set_line_text(u8 rows);
void settle_if_sync_changed();
// Succeeds when the columns or the rows come out as wanted.
bool set_vesa_wide_text(u8 columns, u8 rows);

}  // namespace viewer
