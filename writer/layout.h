#pragma once
// Where the parts of a screen file lie. The viewer's segment begins 176 bytes
// into the file, behind the MZ header and the image banner.

#include <cstddef>

#include "platform/types.h"
#include "record/screen_header.h"

namespace writer {

constexpr std::size_t MZ_HEADER_SIZE = 48;
constexpr std::size_t BANNER_SIZE = 128;
constexpr std::size_t SEGMENT_FILE_OFFSET = MZ_HEADER_SIZE + BANNER_SIZE;
constexpr std::size_t VIEWER_REGION_SIZE = viewer::HEADER_OFFSET;
constexpr std::size_t SCREEN_HEADER_SIZE = sizeof(viewer::ScreenHeader);
constexpr std::size_t HEADER_FILE_OFFSET = SEGMENT_FILE_OFFSET + viewer::HEADER_OFFSET;
constexpr std::size_t BLOCK_FILE_OFFSET = SEGMENT_FILE_OFFSET + viewer::BLOCK_OFFSET;
// The viewer's offsets are 16-bit: nothing it reads may lie beyond this.
constexpr std::size_t SEGMENT_END_FILE_OFFSET = SEGMENT_FILE_OFFSET + 0x10000;

constexpr std::size_t PAGE_SIZE = 512;
constexpr std::size_t PALETTE_IMAGE_SIZE = 785;
constexpr std::size_t WORK_AREA_SIZE = 36864;
constexpr std::size_t MAX_FONT_HEIGHT = 32;  // a character's slot in the font plane

static_assert(SEGMENT_FILE_OFFSET == 0xB0);
static_assert(HEADER_FILE_OFFSET == 0x1070);
static_assert(BLOCK_FILE_OFFSET == 4336);
static_assert(SEGMENT_END_FILE_OFFSET == 65712);

// The file's length in 512-byte pages, the last one counted whole.
constexpr std::size_t page_count(std::size_t file_size) { return (file_size + PAGE_SIZE - 1) / PAGE_SIZE; }

// Decoded bytes of one stored row: characters and attributes for text.
constexpr std::size_t decoded_row_length(u8 screen_type, u16 row_bytes) {
    return screen_type == viewer::SCREEN_TEXT ? 2u * row_bytes : row_bytes;
}

}  // namespace writer
