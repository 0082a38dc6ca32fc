#include "run/waiting.h"

#include "exit/exit.h"
#include "run/options.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

constexpr u8 ESC = 0x1B;
constexpr u8 CTRL_C = 0x03;
constexpr u8 FIRST_EXTENDED_SCAN = 0x3B;
constexpr u8 LAST_EXTENDED_SCAN = 0x51;

u8 dos_read(u16 ax, u16 dx) {
    platform::Regs r;
    r.ax = ax;
    r.dx = dx;
    platform::int21(r);
    return low_byte(r.ax);
}

u8 poll_key() { return dos_read(0x0600, 0x00FF); }
u8 flush_and_read_key() { return dos_read(0x0C07, 0); }
u8 read_key() { return dos_read(0x0700, 0); }

bool is_separator(u8 c) { return c == ' ' || c == 0x09 || c == ',' || c == '/' || c == ':'; }

void tick_loop() {
    ViewerState& s = state();
    for (;;) {
        wait_next_tick();
        u8 key = poll_key();
        if (key == ESC) return;
        if (key == CTRL_C) {
            s.exit_code = EXIT_ERROR;
            return;
        }
        s.exit_code = 0;
        if (s.elapsed_ticks >= s.timer_ticks) return;
    }
}

void key_wait() {
    for (;;) {
        u8 key = flush_and_read_key();
        if (key == CTRL_C) {
            state().exit_code = EXIT_ERROR;
            return;
        }
        if (state().key_list == 0 || match_key(key)) return;
    }
}

// The character that stands for an extended key in the list, or 0.
u8 extended_key_letter() {
    u8 scan = read_key();
    if (scan < FIRST_EXTENDED_SCAN || scan > LAST_EXTENDED_SCAN) return 0;
    return state().ext_key_letters[scan - FIRST_EXTENDED_SCAN];
}

}  // namespace

void wait_next_tick() {
    platform::Regs r;
    platform::int1a(r);
    u16 noted = r.dx;
    do {
        r = {};
        platform::int1a(r);
    } while (r.dx == noted);
    ++state().elapsed_ticks;
}

bool match_key(u8 key) {
    ViewerState& s = state();
    bool extended = key == 0;
    if (extended) {
        key = extended_key_letter();
        if (key == 0) return false;
    }
    if (key >= 'a' && key <= 'z') key = static_cast<u8>(key - 0x20);
    s.wanted_key = key;

    s.exit_code = 0;
    bool prefix = false;
    u16 at = s.key_list;
    for (;;) {
        u8 entry = tail_byte(at);
        if (entry == CR || entry == ';') break;
        if (is_separator(entry)) {
            prefix = false;
            continue;
        }
        if (entry == '\\') {
            prefix = true;
            continue;
        }
        ++s.exit_code;
        if (entry == s.wanted_key && prefix == extended) return true;
        prefix = false;
    }
    return s.exit_code == 0;
}

void wait_for_exit() {
    tick_loop();
    if (state().timer_ticks != 1 || state().no_wait != 0) return;
    key_wait();
}

}  // namespace viewer
