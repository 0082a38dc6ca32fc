#pragma once
// Where the stored rows go when they are decoded: text rows one after the
// other, CGA scan lines in two banks of 8 KB, Hercules scan lines (and those
// of any other screen type) in four, as video memory lays them out. One
// layout for the viewer's decoder and for the writer's checks.

#include "record/screen_header.h"
#include "record/sizes.h"

namespace viewer {

constexpr u16 GRAPHICS_BANK_SIZE = 0x2000;

// Decoded bytes of one row: a text row's characters, then its attributes.
constexpr u32 decoded_row_length(u8 screen_type, u16 row_bytes) {
    return screen_type == SCREEN_TEXT ? 2u * row_bytes : row_bytes;
}

// Offset in the WorkArea, as in video memory, of a row's first byte.
constexpr u32 row_start(u8 screen_type, u16 row_bytes, u32 row) {
    if (screen_type == SCREEN_TEXT) return row * 2u * row_bytes;
    if (screen_type == SCREEN_CGA) return (row & 1) * GRAPHICS_BANK_SIZE + (row >> 1) * row_bytes;
    return (row & 3) * GRAPHICS_BANK_SIZE + (row >> 2) * row_bytes;
}

// What a row takes of the WorkArea while it is decoded: a text row is made
// into character/attribute cells through a scratch copy behind it.
constexpr u32 row_footprint(u8 screen_type, u16 row_bytes) {
    u32 length = decoded_row_length(screen_type, row_bytes);
    return screen_type == SCREEN_TEXT ? 2 * length : length;
}

// The decoder's bound: a row is decoded where it starts inside the WorkArea
// and, for text, where its scratch copy fits behind it; graphics bytes that
// fall outside are dropped.
constexpr bool row_decodable(u8 screen_type, u16 row_bytes, u32 start) {
    if (screen_type != SCREEN_TEXT) return start < WORK_AREA_SIZE;
    return start + row_footprint(screen_type, row_bytes) <= WORK_AREA_SIZE;
}

// The WorkArea that a whole screen of `rows` rows needs (rows >= 1).
constexpr u32 work_area_needed(u8 screen_type, u16 row_bytes, u32 rows) {
    return row_start(screen_type, row_bytes, rows - 1) + row_footprint(screen_type, row_bytes);
}

// The most text rows of `columns` cells that the WorkArea holds.
constexpr u32 most_text_rows(u16 columns) { return WORK_AREA_SIZE / (2u * columns) - 1; }
static_assert(work_area_needed(SCREEN_TEXT, 80, most_text_rows(80)) <= WORK_AREA_SIZE);
static_assert(work_area_needed(SCREEN_TEXT, 80, most_text_rows(80) + 1) > WORK_AREA_SIZE);

}  // namespace viewer
