#pragma once
// The window of a tall piece whose rows after the first screen are in row
// blocks (writer/extended_layout.md): block 0 the first screen, in the
// format's rows, blocks 1 to n decoded into the block cache, one at a time.

#include "platform/types.h"

namespace viewer {

// Draws the display's rows from `top` on over the screen that shows;
// whether it did. A block that is not at hand draws nothing.
bool show_block_window(u16 top);

}  // namespace viewer
