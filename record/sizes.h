#pragma once
// Sizes that the viewer's memory and its stored data are built on.

#include "platform/types.h"

namespace viewer {

// The viewer's offsets are 16-bit: what it reads of its own file lies within
// one 64 KB segment.
constexpr u32 SEGMENT_BYTES = 0x10000;

// The work block: the viewer's stack (its top at byte 1,024), then the
// WorkArea, where the screen is decoded.
constexpr u16 WORK_BLOCK_PARAGRAPHS = 0x0940;
constexpr u16 STACK_PARAGRAPHS = 0x40;
constexpr u16 STACK_TOP = 0x0400;
constexpr u16 WORK_AREA_SIZE = 36864;
static_assert((WORK_BLOCK_PARAGRAPHS - STACK_PARAGRAPHS) * 16 == WORK_AREA_SIZE);
static_assert(STACK_PARAGRAPHS * 16 == STACK_TOP);

// A PaletteImage: 16 attribute palette values, the overscan value and 256
// DAC triples.
constexpr u16 PALETTE_ATTRIBUTES = 16;
constexpr u16 PALETTE_OVERSCAN_AT = 16;
constexpr u16 PALETTE_DAC_AT = 17;
constexpr u16 DAC_ENTRIES = 256;
constexpr u16 PALETTE_DAC_BYTES = 3 * DAC_ENTRIES;
constexpr u16 PALETTE_IMAGE_SIZE = PALETTE_DAC_AT + PALETTE_DAC_BYTES;
static_assert(PALETTE_IMAGE_SIZE == 785);

// A font set is 256 characters; in the font plane each character has a slot
// of 32 bytes, so no character is higher than 32 lines.
constexpr u16 FONT_CHARACTERS = 256;
constexpr u16 FONT_SLOT_BYTES = 32;
constexpr u8 MAX_FONT_HEIGHT = 32;
constexpr u16 SECOND_FONT_BLOCK = 0x4000;  // plane offset of font block 1

}  // namespace viewer
