#pragma once
// The stored screen: decoded into the WorkArea, then moved to video memory.

#include "record/screen_header.h"

namespace viewer {

constexpr u32 DATA_ENDED = 0xFFFFFFFF;

void decode_screen();
// Entry `number` of the row index, or of the block index, of a tall piece:
// 32 bits at index_offset + 4 x number; DATA_ENDED when it lies outside the
// image.
u32 index_entry(u16 number);
// Decodes the display's rows into the WorkArea, the first from the codes at
// segment offset `at`, each of the others from where the one before ended.
void decode_rows_from(u32 at);
// Draws the rows of a tall piece from `top` on over the screen that shows,
// picture on: decoded into the WorkArea, then moved at a retrace.
void show_window(u16 top);
// The display's rows in the WorkArea to video memory at a retrace.
void show_work_rows();
// One block move at the start of a retrace; on a CGA the picture goes off.
void copy_to_video();
// The same for the blank screen that a played stream starts from, in place
// of the WorkArea's rows.
void show_blank_screen();
// A space in the played stream's blank attribute.
inline u16 blank_cell() { return make_word(header().play_blank, ' '); }

}  // namespace viewer
