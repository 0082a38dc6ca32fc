#pragma once
// Where the parts of a screen file lie, as file offsets. The viewer's segment
// begins 176 bytes into the file, behind the MZ header and the image banner.

#include <cstddef>

#include "platform/types.h"
#include "record/mz_header.h"
#include "record/screen_header.h"
#include "record/sizes.h"

namespace writer {

constexpr std::size_t MZ_HEADER_SIZE = viewer::MZ_HEADER_SIZE;
constexpr std::size_t BANNER_SIZE = viewer::BANNER_SIZE;
constexpr std::size_t SEGMENT_FILE_OFFSET = viewer::SEGMENT_FILE_OFFSET;
constexpr std::size_t VIEWER_REGION_SIZE = viewer::HEADER_OFFSET;
constexpr std::size_t SCREEN_HEADER_SIZE = sizeof(viewer::ScreenHeader);
constexpr std::size_t HEADER_FILE_OFFSET = SEGMENT_FILE_OFFSET + viewer::HEADER_OFFSET;
constexpr std::size_t BLOCK_FILE_OFFSET = SEGMENT_FILE_OFFSET + viewer::BLOCK_OFFSET;
// The viewer's offsets are 16-bit: nothing it reads may lie beyond this.
constexpr std::size_t SEGMENT_END_FILE_OFFSET = SEGMENT_FILE_OFFSET + viewer::SEGMENT_BYTES;

static_assert(HEADER_FILE_OFFSET == 0x1070);
static_assert(BLOCK_FILE_OFFSET == 4336);
static_assert(SEGMENT_END_FILE_OFFSET == 65712);

// The file's length in 512-byte pages, the last one counted whole.
constexpr std::size_t page_count(std::size_t file_size) {
    return (file_size + viewer::MZ_PAGE_SIZE - 1) / viewer::MZ_PAGE_SIZE;
}

}  // namespace writer
