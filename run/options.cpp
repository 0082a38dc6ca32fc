#include "run/options.h"

#include "exit/exit.h"
#include "exit/messages.h"

namespace viewer {

namespace {

constexpr u8 BLANK = 0x20;

u8 psp_byte(u16 offset) { return platform::peek8(state().psp_seg, offset); }

// The two-byte window at offset: "/" and the option letter, or 0 at its end.
u8 option_letter(u16 offset) {
    u8 first = psp_byte(offset);
    u8 second = psp_byte(static_cast<u16>(offset + 1));
    return first == '/' ? second : 0;
}

bool window_ends(u16 offset) {
    return offset >= TAIL_LAST || psp_byte(offset) == CR || psp_byte(static_cast<u16>(offset + 1)) == CR;
}

void blank_window(u16 offset) {
    platform::poke8(state().psp_seg, offset, BLANK);
    platform::poke8(state().psp_seg, static_cast<u16>(offset + 1), BLANK);
}

void read_switches() {
    ViewerState& s = state();
    for (u16 at = TAIL_START; !window_ends(at); ++at) {
        switch (option_letter(at)) {
        case 'K':
            if (s.key_list != 0) break;
            s.key_list = static_cast<u16>(at + 2);
            blank_window(at);
            break;
        case 'N':
            s.no_wait = 1;
            s.leave_screen = 1;
            blank_window(at);
            break;
        case 'F':
            s.leave_screen = 1;
            blank_window(at);
            break;
        default: break;
        }
    }
}

[[noreturn]] void fail_timer_range() {
    print_program_name();
    print_message(platform::viewer_segment(), STATE_FIELD(msg_timer_range));
    state().exit_code = EXIT_ERROR;
    end_run();
}

bool is_digit(u8 c) { return c >= '0' && c <= '9'; }

constexpr u16 MAX_SECONDS = 3600;
constexpr u8 TIMER_DIGITS = 4;

// The BIOS clock ticks 18.2 times a second: 18 a second and one more every
// five seconds.
u16 ticks_of_seconds(u16 seconds) { return static_cast<u16>(seconds * 18 + seconds / 5); }

// Stores the digits after "/T" in the digit slots.
void read_timer_digits(u16 at) {
    u8 stored = 0;
    for (;;) {
        u8 c = tail_byte(at);
        if (c == CR) return;
        if (c == ',') continue;
        if (c < '0') return;
        if (c == '0' && stored == 0) continue;
        if (c > '9') return;
        state().digit_slots[stored++] = static_cast<u8>(c - '0');
        if (stored == TIMER_DIGITS) {
            if (is_digit(tail_byte(at))) fail_timer_range();
            return;
        }
    }
}

// A slot that still holds its initial letter got no digit.
void add_slot_digit(u8 slot, u8 initial_letter) {
    u8 value = state().digit_slots[slot];
    if (value != initial_letter) add_timer_digit(value);
}

void convert_timer() {
    ViewerState& s = state();
    add_slot_digit(3, 'K');
    add_slot_digit(2, 'C');
    add_slot_digit(1, 'I');
    add_slot_digit(0, 'T');
    if (s.timer_ticks <= 1) fail_timer_range();
    u16 seconds = static_cast<u16>(s.timer_ticks - 1);
    if (seconds > MAX_SECONDS) fail_timer_range();
    s.timer_ticks = ticks_of_seconds(seconds);
}

void read_timer() {
    for (u16 at = TAIL_START; !window_ends(at); ++at) {
        if (option_letter(at) != 'T') continue;
        read_timer_digits(static_cast<u16>(at + 2));
        convert_timer();
        return;
    }
}

}  // namespace

void upcase_tail() {
    u16 psp = state().psp_seg;
    for (u16 at = TAIL_START; at <= TAIL_LAST; ++at) {
        u8 c = platform::peek8(psp, at);
        if (c == CR) return;
        if (c >= 'a' && c <= 'z') platform::poke8(psp, at, static_cast<u8>(c - 0x20));
    }
}

void add_timer_digit(u8 digit) {
    ViewerState& s = state();
    s.timer_ticks = static_cast<u16>(s.timer_ticks + digit * s.digit_weight);
    s.digit_weight = static_cast<u16>(s.digit_weight * 10);
}

void parse_options() {
    upcase_tail();
    read_switches();
    read_timer();
}

}  // namespace viewer
