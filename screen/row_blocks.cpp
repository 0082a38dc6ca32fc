#include "screen/row_blocks.h"

#include "record/extension.h"
#include "record/mz_header.h"
#include "record/sizes.h"
#include "record/viewer_state.h"
#include "screen/block_decoder.h"
#include "screen/block_reads.h"
#include "screen/decoder.h"

namespace viewer {

namespace {

constexpr u16 NO_BLOCK = 0;

u16 row_size() { return static_cast<u16>(2 * header().row_bytes); }

// The screen's rows and the scratch row behind them, then the cache, then
// the kept first screen where there is one, then the buffer, all inside the
// WorkArea: what the moves and the decoder rely on, whatever the header says.
bool work_area_holds_blocks() {
    const ScreenHeader& h = header();
    u32 rows_size = u32(h.rows) * row_size();
    u32 blocks_from = h.cache_offset + rows_size;
    if (h.first_screen_offset != 0) {
        if (h.first_screen_offset < blocks_from) return false;
        blocks_from = h.first_screen_offset + rows_size;
    }
    return rows_size + row_size() <= h.cache_offset && blocks_from <= h.buffer_offset &&
           h.buffer_offset <= WORK_AREA_SIZE;
}

// While the window is the first one, as the start drew it or a window from
// row 0 did, the WorkArea's rows are the first screen: kept once, before a
// window inside the first screen needs them (then a move rather than a
// decoding of its rows) or one from inside a block writes over them. A
// window from a block's first row writes over them only when it shows, and
// then the first window is gone: it is left to a window from row 0 later.
void keep_first_screen(u16 block, u16 skip) {
    ScreenHeader& h = header();
    if (block != 0 && skip == 0) return;
    if (h.first_screen_offset == 0 || h.first_screen_kept != 0 || h.top_row != 0) return;
    u16 work = state().work_seg;
    platform::move_words(work, h.first_screen_offset, work, 0, static_cast<u16>(h.rows * h.row_bytes));
    h.first_screen_kept = 1;
}

// Bytes that block `number` decodes to: its rows, the last block's fewer.
// The window's blocks begin inside the piece: its top stays within it.
u16 block_size(u16 number) {
    u32 rows = header().piece_rows - u32(number) * header().rows;
    if (rows > header().rows) rows = header().rows;
    return static_cast<u16>(rows * row_size());
}

// Reads, checks and decodes block `number` (1 to n) into the cache, unless
// it is there.
bool fetch_block(u16 number) {
    ScreenHeader& h = header();
    if (h.cached_block == number) return true;
    u32 from = index_entry(number);
    u32 to = index_entry(static_cast<u16>(number + 1));
    u16 size = block_size(number);
    if (from == DATA_ENDED || to == DATA_ENDED || to < from) return false;
    u32 length = to - from;
    if (length < BLOCK_STAMP_SIZE || (length & 1) != 0 || length > u32(WORK_AREA_SIZE - h.buffer_offset)) return false;
    h.cached_block = NO_BLOCK;
    if (!read_block_bytes(from, static_cast<u16>(length))) return false;
    u16 work = state().work_seg;
    if (platform::peek16(work, h.buffer_offset) != static_cast<u16>(h.block_stamp) ||
        platform::peek16(work, static_cast<u16>(h.buffer_offset + 2)) != static_cast<u16>(h.block_stamp >> 16))
        return false;
    if (!decode_block(static_cast<u16>(h.buffer_offset + BLOCK_STAMP_SIZE), static_cast<u16>(h.buffer_offset + length),
                      size))
        return false;
    h.cached_block = number;
    return true;
}

// The cache's rows from `skip` on to the WorkArea's first rows.
void cache_rows_to_top(u16 skip) {
    u16 work = state().work_seg;
    platform::move_words(work, 0, work, static_cast<u16>(header().cache_offset + skip * row_size()),
                         static_cast<u16>((header().rows - skip) * header().row_bytes));
}

// The cache's first `skip` rows to the WorkArea's last rows.
void cache_rows_to_bottom(u16 skip) {
    u16 work = state().work_seg;
    platform::move_words(work, static_cast<u16>((header().rows - skip) * row_size()), work, header().cache_offset,
                         static_cast<u16>(skip * header().row_bytes));
}

}  // namespace

bool show_block_window(u16 top) {
    if (!work_area_holds_blocks()) return false;
    u16 height = header().rows;
    u16 block = static_cast<u16>(top / height);
    u16 skip = static_cast<u16>(top % height);
    keep_first_screen(block, skip);
    u16 work = state().work_seg;
    if (block == 0 && header().first_screen_kept != 0) {
        platform::move_words(work, 0, work, static_cast<u16>(header().first_screen_offset + skip * row_size()),
                             static_cast<u16>((height - skip) * header().row_bytes));
    } else if (block == 0) {
        u32 first = index_entry(0);
        if (first == DATA_ENDED || first < SEGMENT_FILE_OFFSET) return false;
        decode_rows_from(first - SEGMENT_FILE_OFFSET);
        if (skip != 0)
            platform::move_words(work, 0, work, static_cast<u16>(skip * row_size()),
                                 static_cast<u16>((height - skip) * header().row_bytes));
    } else {
        if (!fetch_block(block)) return false;
        cache_rows_to_top(skip);
    }
    if (skip != 0) {
        if (!fetch_block(static_cast<u16>(block + 1))) return false;
        cache_rows_to_bottom(skip);
    }
    show_work_rows();
    return true;
}

}  // namespace viewer
