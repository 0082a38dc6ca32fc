#pragma once
// The command line: /K key list, /N, /F and /T seconds, read from the PSP.

#include "record/viewer_state.h"

namespace viewer {

constexpr u8 CR = 0x0D;
constexpr u16 TAIL_START = 0x81;
constexpr u16 TAIL_LAST = 0xFF;  // the PSP ends here

// The tail byte at offset in the PSP; the offset moves on by one. Past the
// PSP the tail reads as ended.
[[gnu::always_inline]] inline u8 tail_byte(u16& offset) {
    u16 at = offset++;
    return at > TAIL_LAST ? CR : platform::peek8(state().psp_seg, at);
}

[[gnu::always_inline]] inline u16 tail_word(u16& offset) {
    u8 low = tail_byte(offset);
    return make_word(tail_byte(offset), low);
}

void parse_options();
void upcase_tail();
void add_timer_digit(u8 digit);

}  // namespace viewer
