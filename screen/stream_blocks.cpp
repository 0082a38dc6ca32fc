#include "screen/stream_blocks.h"

#include "record/extension.h"
#include "record/sizes.h"
#include "record/viewer_state.h"
#include "screen/block_decoder.h"
#include "screen/block_reads.h"
#include "screen/decoder.h"

namespace viewer {

namespace {

constexpr u16 NO_BLOCK = 0;
constexpr u16 STORED_HEAD = BLOCK_STAMP_SIZE + STREAM_SIZE_WORD;

bool has_stamp(u16 work, u16 at) {
    u32 stamp = header().block_stamp;
    return platform::peek16(work, at) == static_cast<u16>(stamp) &&
           platform::peek16(work, static_cast<u16>(at + 2)) == static_cast<u16>(stamp >> 16);
}

}  // namespace

bool work_area_holds_stream() {
    const ScreenHeader& h = header();
    u32 row_size = 2u * h.row_bytes;
    return (u32(h.rows) + 1) * row_size <= h.cache_offset && u32(h.cache_offset) + STREAM_BLOCK_SIZE <= h.buffer_offset &&
           h.buffer_offset <= WORK_AREA_SIZE;
}

u16 fetch_stream_block(u16 number) {
    ScreenHeader& h = header();
    u32 from = index_entry(number);
    u32 to = index_entry(static_cast<u16>(number + 1));
    if (from == DATA_ENDED || to == DATA_ENDED || to < from) return 0;
    u32 length = to - from;
    if (length < STORED_HEAD || (length & 1) != 0 || length > u32(WORK_AREA_SIZE - h.buffer_offset)) return 0;
    h.cached_block = NO_BLOCK;
    if (!read_block_bytes(from, static_cast<u16>(length))) return 0;
    u16 work = state().work_seg;
    if (!has_stamp(work, h.buffer_offset)) return 0;
    u16 size = platform::peek16(work, static_cast<u16>(h.buffer_offset + BLOCK_STAMP_SIZE));
    if (size == 0 || size > STREAM_BLOCK_SIZE) return 0;
    if (!decode_block(static_cast<u16>(h.buffer_offset + STORED_HEAD), static_cast<u16>(h.buffer_offset + length), size))
        return 0;
    h.cached_block = number;
    return size;
}

}  // namespace viewer
