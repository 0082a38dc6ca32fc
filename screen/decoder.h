#pragma once
// The stored screen: decoded into the WorkArea, then moved to video memory.

#include "platform/types.h"

namespace viewer {

void decode_screen();
// Draws the rows of a tall piece from `top` on over the screen that shows,
// picture on: decoded into the WorkArea, then moved at a retrace.
void show_window(u16 top);
// One block move at the start of a retrace; on a CGA the picture goes off.
void copy_to_video();

}  // namespace viewer
