#pragma once
// A piece taller than the display scrolls while the viewer waits: Down/Up
// one row, PgDn/PgUp one display height, Home/End the first and the last.

#include "platform/types.h"

namespace viewer {

bool is_scroll_key(u8 scan);
// Moves the window for the key; a key that moves nothing draws nothing.
void scroll_by_key(u8 scan);

}  // namespace viewer
