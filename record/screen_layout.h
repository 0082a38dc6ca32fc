#pragma once
// Finding the optional FontPaletteBlock and the compressed screen data in the
// viewer's own image.

#include "platform/platform.h"

namespace viewer {

void locate_screen_data();

// Segment offset of the first byte after the loaded image (at most 64 KB):
// what the viewer reads of its own file ends there.
u32 image_end();

}  // namespace viewer
