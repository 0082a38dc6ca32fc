#include "run/scrolling.h"

#include "record/extension.h"
#include "screen/decoder.h"
#include "screen/row_blocks.h"

namespace viewer {

namespace {

constexpr u8 HOME = 0x47;
constexpr u8 UP = 0x48;
constexpr u8 PAGE_UP = 0x49;
constexpr u8 END = 0x4F;
constexpr u8 DOWN = 0x50;
constexpr u8 PAGE_DOWN = 0x51;

u16 clamp_down(u16 top, u16 by, u16 last) { return top + by < last ? static_cast<u16>(top + by) : last; }
u16 clamp_up(u16 top, u16 by) { return top > by ? static_cast<u16>(top - by) : 0; }

u16 window_for(u8 scan, u16 top) {
    u16 height = header().rows;
    u16 last = static_cast<u16>(stored_rows(header()) - height);
    if (scan == DOWN) return clamp_down(top, 1, last);
    if (scan == UP) return clamp_up(top, 1);
    if (scan == PAGE_DOWN) return clamp_down(top, height, last);
    if (scan == PAGE_UP) return clamp_up(top, height);
    if (scan == HOME) return 0;
    return last;
}

}  // namespace

bool is_scroll_key(u8 scan) {
    return scan == HOME || scan == UP || scan == PAGE_UP || scan == END || scan == DOWN || scan == PAGE_DOWN;
}

void scroll_by_key(u8 scan) {
    u16 top = header().top_row;
    u16 wanted = window_for(scan, top);
    if (wanted == top) return;
    // A window whose row block is not at hand stays where it was.
    if (has_row_blocks()) {
        if (show_block_window(wanted)) header().top_row = wanted;
        return;
    }
    header().top_row = wanted;
    show_window(wanted);
}

}  // namespace viewer
