#pragma once
// Screen fonts: the entry font sets saved from plane 2 at start, the stored
// sets loaded through the BIOS, and the entry sets put back at the end.

#include "platform/platform.h"

namespace viewer {

void save_entry_fonts();
u16 copy_font_set(u16 plane_offset, u16 saved_offset);
void open_font_plane();
void close_font_plane();
void load_screen_fonts();
void restore_entry_fonts();

}  // namespace viewer
