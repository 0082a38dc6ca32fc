#include "adapter/primitives.h"

#include "adapter/video_bios.h"
#include "record/adapter_class.h"
#include "record/screen_header.h"
#include "record/sizes.h"

namespace viewer {

namespace {

constexpr u8 VIDEO_ENABLE = 0x08;
constexpr u8 BLINK_ENABLE = 0x20;  // mode control: attribute bit 7 blinks
constexpr u8 PALETTE_ADDRESS_SOURCE = 0x20;
constexpr u8 CURSOR_HIGH = 0x0E;
constexpr u8 CURSOR_LOW = 0x0F;
constexpr u16 PALETTE_TABLE_WORDS = PALETTE_DAC_BYTES / 2;  // zeros for every DAC entry
constexpr u8 BLANK_ATTRIBUTE = 0x07;
constexpr u8 CGA_GRAPHICS_640 = 6;

// The EGA/VGA blank the picture through the attribute controller's palette
// address source; the other adapters through the mode-control register.
void switch_picture(bool on) {
    wait_retrace();
    ViewerState& s = state();
    if (is_ega_active()) {
        platform::in8(s.status_port);
        platform::out8(ATTRIBUTE_PORT, on ? PALETTE_ADDRESS_SOURCE : 0x00);
        return;
    }
    s.mode_control = on ? static_cast<u8>(s.mode_control | VIDEO_ENABLE) : static_cast<u8>(s.mode_control & ~VIDEO_ENABLE);
    store_mode_control(s.mode_control);
    platform::out8(mode_control_port_of(s.status_port), s.mode_control);
}

void set_cursor_row(u8 row) { video_bios(0x0200, 0, 0, make_word(row, 0)); }

// Some EGA BIOSes do not act on the blink call (DOSBox's EGA among them),
// and an EGA's attribute registers cannot be read back: the mode control of
// the text modes, as IBM's EGA tables hold it, is written with bit 3 set or
// clear. The index keeps the palette driving the display.
constexpr u8 ATTRIBUTE_MODE_CONTROL = 0x10;
constexpr u8 MODE_CONTROL_COLOUR_TEXT = 0x08;
constexpr u8 MODE_CONTROL_MONO_TEXT = 0x0E;
constexpr u8 ATTRIBUTE_BLINK = 0x08;

void write_ega_blink(bool on) {
    u8 value = is_mono_port() ? MODE_CONTROL_MONO_TEXT : MODE_CONTROL_COLOUR_TEXT;
    if (!on) value = static_cast<u8>(value & ~ATTRIBUTE_BLINK);
    platform::in8(state().status_port);
    platform::out8(ATTRIBUTE_PORT, ATTRIBUTE_MODE_CONTROL | PALETTE_ADDRESS_SOURCE);
    platform::out8(ATTRIBUTE_PORT, value);
}

// A status bit that never changes must not stop the viewer: on an IBM MDA
// bit 3 is the video signal, which stays clear while the picture is off. A
// wait that has not ended within POLLS_PER_LOOK polls looks at the BIOS
// clock, and gives up RETRACE_WAIT_TICKS ticks later: longer than any frame.
constexpr u16 POLLS_PER_LOOK = 256;
constexpr u16 RETRACE_WAIT_TICKS = 2;

u16 bios_ticks() { return platform::peek16(BIOS_DATA, BIOS_TICKS); }

// Polls until the retrace bits read as `wanted`, or the time is up.
void wait_status(u8 wanted) {
    u16 port = state().status_port;
    u8 mask = state().retrace_mask;
    bool looked = false;
    u16 since = 0;
    for (;;) {
        if (platform::poll_port(port, mask, wanted, POLLS_PER_LOOK)) return;
        u16 now = bios_ticks();
        if (looked && static_cast<u16>(now - since) >= RETRACE_WAIT_TICKS) return;
        if (!looked) since = now;
        looked = true;
    }
}

}  // namespace

void wait_retrace() {
    wait_status(0);
    wait_status(state().retrace_mask);
}

void video_off() { switch_picture(false); }

void video_on() { switch_picture(true); }

void store_mode_control(u8 value) { platform::poke8(BIOS_DATA, BIOS_MODE_CONTROL, value); }

void hide_cursor() {
    u16 port = state().crtc_port;
    platform::out8(port, CURSOR_HIGH);
    platform::out8(static_cast<u16>(port + 1), 0xFF);
    platform::out8(port, CURSOR_LOW);
    platform::out8(static_cast<u16>(port + 1), 0xFF);
}

void blacken_palette() {
    u16 work = state().work_seg;
    platform::fill_words(work, 0, 0, PALETTE_TABLE_WORDS);
    platform::Regs r;
    r.ax = 0x1002;
    r.es = work;
    platform::int10(r);
    r = {};
    r.ax = 0x1012;
    r.cx = DAC_ENTRIES;
    r.es = work;
    platform::int10(r);
}

void palette_load_off() { video_bios(0x1201, 0x0031, 0, 0); }

void palette_load_on() { video_bios(0x1200, 0x0031, 0, 0); }

void clear_screen() {
    wait_retrace();
    ViewerState& s = state();
    u16 corner = make_word(static_cast<u8>(s.cur_rows - 1), static_cast<u8>(s.cur_columns - 1));
    video_bios(0x0600, make_word(BLANK_ATTRIBUTE, 0), 0, corner);
}

void cursor_to_bottom() { set_cursor_row(static_cast<u8>(state().cur_rows - 2)); }

void cursor_to_row1() { set_cursor_row(1); }

void restore_cursor_shape() { video_bios(0x0100, 0, state().entry_cursor_shape, 0); }

// A BIOS's own modes beyond 7 (132-column text) have no colour select, and a
// BIOS may take either call there as a CGA palette change that rewrites
// attribute registers 1-3 (DOSBox's does): the border stays as the mode set
// and the stored palette leave it.
constexpr u8 LAST_IBM_MODE = 7;

void set_colour_select(u8 value) {
    if (is_mono_port() || header().screen_mode == CGA_GRAPHICS_640) return;
    if (platform::peek8(BIOS_DATA, BIOS_MODE) > LAST_IBM_MODE) return;
    video_bios(0x0B00, value & 0x1F, 0, 0);
    video_bios(0x0B00, static_cast<u16>(0x0100 | ((value & 0x20) >> 5)), 0, 0);
}

void set_blink(bool on) {
    if (is_ega_active()) {
        video_bios(0x1003, on ? 1 : 0);
        if (!is_vga()) write_ega_blink(on);
        return;
    }
    ViewerState& s = state();
    s.mode_control = on ? static_cast<u8>(s.mode_control | BLINK_ENABLE) : static_cast<u8>(s.mode_control & ~BLINK_ENABLE);
    store_mode_control(s.mode_control);
    platform::out8(mode_control_port_of(s.status_port), s.mode_control);
}

bool bios_blinks() { return (platform::peek8(BIOS_DATA, BIOS_MODE_CONTROL) & BLINK_ENABLE) != 0; }

void delay_ticks(u16 count) {
    u16 changes = 0;
    do {
        u16 seen = platform::peek16(BIOS_DATA, BIOS_TICKS);
        while (platform::peek16(BIOS_DATA, BIOS_TICKS) == seen) {
        }
        ++changes;
    } while (changes < count);
}

}  // namespace viewer
