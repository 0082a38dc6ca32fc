#pragma once
// The executable header of a screen file, as DOS reads it: fields of 16-bit
// little-endian words at these offsets.

#include "platform/types.h"

namespace viewer {

constexpr u16 MZ_HEADER_SIZE = 48;
constexpr u16 MZ_LAST_PAGE_BYTES = 0x02;
constexpr u16 MZ_PAGES = 0x04;
constexpr u16 MZ_HEADER_PARAGRAPHS = 0x08;
constexpr u16 MZ_MIN_EXTRA = 0x0A;
constexpr u16 MZ_MAX_EXTRA = 0x0C;
constexpr u16 MZ_SS = 0x0E;
constexpr u16 MZ_SP = 0x10;
constexpr u16 MZ_IP = 0x14;
constexpr u16 MZ_CS = 0x16;
constexpr u16 MZ_RELOCATIONS_AT = 0x18;
constexpr u16 MZ_OVERLAY_WORD = 0x1C;  // one further word after the overlay number
constexpr u16 MZ_PAGE_SIZE = 512;

// The image banner, the first 128 bytes of the load image; the viewer's
// segment begins behind it.
constexpr u16 BANNER_SIZE = 128;
constexpr u16 BANNER_END_OF_TEXT = 0x64;
constexpr u16 SEGMENT_FILE_OFFSET = MZ_HEADER_SIZE + BANNER_SIZE;
static_assert(SEGMENT_FILE_OFFSET == 0xB0);

}  // namespace viewer
