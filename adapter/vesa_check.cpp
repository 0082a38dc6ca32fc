#include "adapter/vesa_check.h"

#include "record/viewer_state.h"
#include "record/screen_header.h"

namespace viewer {

namespace {

constexpr u16 VBE_OK = 0x004F;
constexpr u16 MODE_LIST_POINTER = 0x0E;
constexpr u16 LIST_END = 0xFFFF;
constexpr u16 WHOLE_SEGMENT_WORDS = 0x8000;
constexpr u16 MODE_SUPPORTED = 0x0001;

u16 vbe_call(u16 ax, u16 cx) {
    platform::Regs r;
    r.ax = ax;
    r.cx = cx;
    r.es = state().work_seg;
    r.di = 0;
    platform::int10(r);
    return r.ax;
}

bool signature_matches() {
    u16 work = state().work_seg;
    for (u16 i = 0; i < 4; ++i)
        if (platform::peek8(work, i) != state().vbe_signature[i]) return false;
    return true;
}

// The list ends with FFFFh; a list without its end is read no further than
// the end of its segment (32,768 words from offset 0).
bool mode_listed(u16 list_seg, u16 list_off) {
    u16 wanted = header().vesa_mode;
    u16 entries = list_off == 0 ? WHOLE_SEGMENT_WORDS : static_cast<u16>((0x10000 - list_off) >> 1);
    for (u16 i = 0; i < entries; ++i) {
        u16 mode = platform::peek16(list_seg, static_cast<u16>(list_off + 2 * i));
        if (mode == wanted) return true;
        if (mode == LIST_END) return false;
    }
    return false;
}

bool vesa_mode_available() {
    if (vbe_call(0x4F00, 0) != VBE_OK || !signature_matches()) return false;
    u16 work = state().work_seg;
    u16 list_off = platform::peek16(work, MODE_LIST_POINTER);
    u16 list_seg = platform::peek16(work, MODE_LIST_POINTER + 2);
    if (!mode_listed(list_seg, list_off)) return false;
    if (vbe_call(0x4F01, header().vesa_mode) != VBE_OK) return false;
    return (platform::peek16(work, 0) & MODE_SUPPORTED) != 0;
}

}  // namespace

void check_vesa_mode() {
    if (header().vesa_mode == 0) return;
    if (!vesa_mode_available()) header().vesa_mode = 0;
}

}  // namespace viewer
