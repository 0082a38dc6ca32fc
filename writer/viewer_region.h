#pragma once
// The viewer inside a screen file: its part of the segment, offsets
// 0000h-0FBFh (the 8086 viewer, with the state record over 0003h-014Bh),
// and the module of its code that only extended files need, which goes
// after the data of those files alone; a played file's module carries the
// playback code too.

#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

std::vector<u8> viewer_region(u16 image_pages);
std::span<const u8> viewer_module();
// The module with the playback code behind it.
std::vector<u8> viewer_module_that_plays();

// The module goes on the first paragraph at or after the end of the parts
// before it; returns that paragraph, counted from the viewer's segment.
u16 module_paragraph(std::size_t parts_end_segment_offset);

}  // namespace writer
