#include "screen/palette.h"

#include "record/adapter_class.h"
#include "record/sizes.h"

namespace viewer {

namespace {

constexpr u8 OVERSCAN_REGISTER = 0x11;
constexpr u8 PALETTE_SOURCE = 0x20;  // the palette drives the display again
// Palette registers and DAC components hold 6 bits.
constexpr u8 SIX_BITS = 0x3F;
// The DAC moves in groups of eight colours, each group in one retrace.
constexpr u8 DAC_GROUPS = 32;
constexpr u8 DAC_GROUP_BYTES = 24;
static_assert(DAC_GROUPS * DAC_GROUP_BYTES == PALETTE_DAC_BYTES);
// A PaletteImage in whole paragraphs, one to spare.
constexpr u16 SAVED_PALETTE_PARAGRAPHS = 0x33;
static_assert(SAVED_PALETTE_PARAGRAPHS == (PALETTE_IMAGE_SIZE + 15) / 16 + 1);

// Reading the status port puts the attribute controller's flip-flop on index.
void select_attribute(u8 index) {
    platform::in8(state().status_port);
    platform::out8(ATTRIBUTE_PORT, index);
}

// Interrupts are off here, so the BIOS clock stands still: a status bit that
// never shows a retrace is given up on after a fixed number of polls, several
// frames at about a microsecond a port read.
constexpr u16 RETRACE_POLLS = 0xFFFF;

void wait_retrace_seen() { platform::poll_port(state().status_port, DISPLAY_RETRACE, DISPLAY_RETRACE, RETRACE_POLLS); }

}  // namespace

bool save_entry_palette() {
    ViewerState& s = state();
    if (!is_ega_active()) return false;
    if (!is_vga()) return true;
    platform::Regs r;
    r.ax = 0x4800;
    r.bx = SAVED_PALETTE_PARAGRAPHS;
    platform::int21(r);
    if (r.carry) return false;
    s.saved_palette_seg = r.ax;
    read_palette(r.ax);
    return true;
}

void read_palette(u16 seg) {
    platform::disable_interrupts();
    for (u8 i = 0; i < PALETTE_ATTRIBUTES; ++i) {
        select_attribute(i);
        platform::poke8(seg, i, platform::in8(ATTRIBUTE_READ_PORT));
    }
    select_attribute(OVERSCAN_REGISTER);
    platform::poke8(seg, PALETTE_OVERSCAN_AT, platform::in8(ATTRIBUTE_READ_PORT));
    select_attribute(PALETTE_SOURCE);
    platform::out8(DAC_READ_INDEX, 0);
    u16 at = PALETTE_DAC_AT;
    for (u8 group = 0; group < DAC_GROUPS; ++group) {
        wait_retrace_seen();
        for (u8 i = 0; i < DAC_GROUP_BYTES; ++i) platform::poke8(seg, at++, platform::in8(DAC_DATA) & SIX_BITS);
    }
    platform::enable_interrupts();
}

void write_palette(u16 seg, u16 offset) {
    platform::disable_interrupts();
    for (u8 i = 0; i < PALETTE_ATTRIBUTES; ++i) {
        select_attribute(i);
        platform::out8(ATTRIBUTE_PORT, platform::peek8(seg, static_cast<u16>(offset + i)) & SIX_BITS);
    }
    select_attribute(OVERSCAN_REGISTER);
    platform::out8(ATTRIBUTE_PORT, platform::peek8(seg, static_cast<u16>(offset + PALETTE_OVERSCAN_AT)));
    select_attribute(PALETTE_SOURCE);
    if (is_vga()) {
        platform::out8(DAC_WRITE_INDEX, 0);
        u16 at = static_cast<u16>(offset + PALETTE_DAC_AT);
        for (u8 group = 0; group < DAC_GROUPS; ++group) {
            wait_retrace_seen();
            for (u8 i = 0; i < DAC_GROUP_BYTES; ++i) platform::out8(DAC_DATA, platform::peek8(seg, at++));
        }
    }
    platform::enable_interrupts();
}

void load_screen_palette() {
    if (state().screen_palette_ptr != 0) write_palette(platform::viewer_segment(), state().screen_palette_ptr);
}

void restore_entry_palette() {
    if (state().saved_palette_seg != 0) write_palette(state().saved_palette_seg, 0);
}

}  // namespace viewer
