#include "run/waiting.h"

#include "exit/exit.h"
#include "record/extension.h"
#include "record/viewer_state.h"
#include "run/options.h"
#include "run/scrolling.h"

namespace viewer {

namespace {

constexpr u8 FIRST_EXTENDED_SCAN = 0x3B;
constexpr u8 LAST_EXTENDED_SCAN = 0x51;

u8 dos_read(u16 ax, u16 dx) {
    platform::Regs r;
    r.ax = ax;
    r.dx = dx;
    platform::int21(r);
    return low_byte(r.ax);
}

u8 flush_and_read_key() { return dos_read(0x0C07, 0); }
u8 read_key() { return dos_read(0x0700, 0); }

bool is_separator(u8 c) { return c == ' ' || c == 0x09 || c == ',' || c == '/' || c == ':'; }

// A text piece taller than the display scrolls while the viewer waits.
bool scrolls() { return is_tall() && header().screen_type == SCREEN_TEXT; }

// In the tick loop an extended key reads as 0, its scan code comes with the
// next poll; a tall piece takes it at once, so that the key scrolls.
void poll_scroll_key() {
    u8 scan = poll_key();
    if (is_scroll_key(scan)) scroll_by_key(scan);
}

void tick_loop() {
    ViewerState& s = state();
    for (;;) {
        wait_next_tick();
        u8 key = poll_key();
        if (key == 0 && scrolls()) poll_scroll_key();
        if (key == ESC) return;
        if (key == CTRL_C) {
            s.exit_code = EXIT_ERROR;
            return;
        }
        s.exit_code = 0;
        if (s.elapsed_ticks >= s.timer_ticks) return;
    }
}

// The character that stands for an extended key in the list, or 0.
u8 letter_of_scan(u8 scan) {
    if (scan < FIRST_EXTENDED_SCAN || scan > LAST_EXTENDED_SCAN) return 0;
    return state().ext_key_letters[scan - FIRST_EXTENDED_SCAN];
}

// Looks the key up in the list: the low byte is its position (1 for the
// first entry) or 0, the high byte the entries read up to there.
u16 list_lookup(u8 key, bool extended) {
    bool prefix = false;
    u16 at = state().key_list;
    u8 entries = 0;
    for (;;) {
        u8 entry = tail_byte(at);
        if (entry == CR || entry == ';') return make_word(entries, 0);
        if (is_separator(entry)) {
            prefix = false;
            continue;
        }
        if (entry == '\\') {
            prefix = true;
            continue;
        }
        ++entries;
        if (entry == key && prefix == extended) return make_word(entries, entries);
        prefix = false;
    }
}

bool match_letter(u8 key, bool extended) {
    ViewerState& s = state();
    if (key >= 'a' && key <= 'z') key = static_cast<u8>(key - 0x20);
    s.wanted_key = key;
    u16 found = list_lookup(key, extended);
    s.exit_code = high_byte(found);
    return low_byte(found) != 0 || high_byte(found) == 0;
}

// A scrolling key scrolls unless the /K list names it.
bool scrolls_by(u8 scan) {
    if (!is_scroll_key(scan)) return false;
    if (state().key_list != 0 && low_byte(list_lookup(letter_of_scan(scan), true)) != 0) return false;
    scroll_by_key(scan);
    return true;
}

// An extended key of a scrolling piece: its scan code is read here.
bool ends_wait_extended() {
    u8 scan = read_key();
    if (scrolls_by(scan)) return false;
    if (state().key_list == 0) return true;
    u8 letter = letter_of_scan(scan);
    return letter != 0 && match_letter(letter, true);
}

void key_wait() {
    for (;;) {
        u8 key = flush_and_read_key();
        if (key == CTRL_C) {
            state().exit_code = EXIT_ERROR;
            return;
        }
        if (key == 0 && scrolls()) {
            if (ends_wait_extended()) return;
            continue;
        }
        if (state().key_list == 0 || match_key(key)) return;
    }
}

}  // namespace

u8 poll_key() { return dos_read(0x0600, 0x00FF); }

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
    bool extended = key == 0;
    if (extended) {
        key = letter_of_scan(read_key());
        if (key == 0) return false;
    }
    return match_letter(key, extended);
}

void wait_for_exit() {
    tick_loop();
    if (state().timer_ticks != 1 || state().no_wait != 0) return;
    key_wait();
}

}  // namespace viewer
