#pragma once
// EGA/VGA palette images: the entry palette saved at start and written back at
// the end, and the stored palette written when the screen is drawn.

#include "platform/platform.h"

namespace viewer {

// Returns whether the entry fonts may be saved after it.
bool save_entry_palette();
void read_palette(u16 seg);
void write_palette(u16 seg, u16 offset);
void load_screen_palette();
void restore_entry_palette();

}  // namespace viewer
