#pragma once
// Finding the optional FontPaletteBlock and the compressed screen data in the
// viewer's own image.

#include "platform/platform.h"

namespace viewer {

void locate_screen_data();

// Segment offset of the first byte after the loaded image (at most 64 KB):
// what the viewer reads of its own file ends there.
u32 image_end();
// Where the compressed data may end: image_end(), or for an extended file
// the end of the whole load image, which may pass 64 KB.
u32 data_end();
// The byte at a 32-bit segment offset of the image, through segment
// arithmetic.
u8 image_byte(u32 at);

}  // namespace viewer
