#pragma once
// The viewer inside a screen file: its part of the segment, offsets
// 0000h-0FBFh (start-up stub with the state record over 0003h-014Bh), and its
// real-mode code, which lies in a segment of its own after the screen data.

#include <vector>

#include "platform/types.h"

namespace writer {

std::vector<u8> viewer_region(u16 image_pages, u16 code_paragraph);

// The code goes on the first paragraph at or after the end of the data;
// returns that paragraph, counted from the viewer's segment.
u16 code_paragraph(std::size_t data_end_segment_offset);
void append_viewer_code(std::vector<u8>& file, u16 code_paragraph);
std::size_t viewer_code_size();

}  // namespace writer
