#include "screen/fonts.h"

#include "adapter/video_bios.h"
#include "record/adapter_class.h"
#include "record/sizes.h"

namespace viewer {

namespace {

constexpr u8 COLOUR_PLANE_ENABLE = 0x12;
constexpr u8 PALETTE7 = 0x07;
// An EGA/VGA without the VGA's line rates shows at most 350 scan lines.
constexpr u16 EGA_SCAN_LINES = 350;
constexpr u8 ALL_PLANES = 0x0F;
// The saved block holds each entry set at the greatest height it can have.
constexpr u16 SAVED_SET_BYTES = FONT_CHARACTERS * MAX_FONT_HEIGHT;

bool two_sets() { return low_byte(state().font_pair) != high_byte(state().font_pair); }

// The height the saved block is sized for; a BIOS byte above it cannot be a
// real character height and would overrun the block.
u8 entry_height() {
    u8 h = state().entry_char_height;
    return h < MAX_FONT_HEIGHT ? h : MAX_FONT_HEIGHT;
}

// A table of the record, at its segment offset: index low, value high.
void write_register_table(u16 table) {
    u16 seg = platform::viewer_segment();
    for (u8 i = 0; i < 5; ++i)
        platform::out16(i < 2 ? SEQUENCER_INDEX : GRAPHICS_INDEX, platform::peek16(seg, static_cast<u16>(table + 2 * i)));
}

void copy_entry_set(u16 plane_offset, u16 saved_offset) {
    platform::disable_interrupts();
    open_font_plane();
    copy_font_set(plane_offset, saved_offset);
    close_font_plane();
    platform::enable_interrupts();
}

void load_font(u16 seg, u16 offset, u8 block, u8 height) {
    platform::Regs r;
    r.ax = 0x1110;
    r.es = seg;
    r.bp = offset;
    r.cx = FONT_CHARACTERS;
    r.dx = 0;
    r.bx = make_word(height, block);
    platform::int10(r);
}

void set_attribute_register(u8 index, u8 value) { video_bios(0x1000, make_word(value, index)); }
void select_char_map(u8 value) { video_bios(0x1103, value); }

}  // namespace

void open_font_plane() { write_register_table(STATE_FIELD(font_plane_open)); }

void close_font_plane() {
    write_register_table(is_mono_port() ? STATE_FIELD(font_plane_close_mono) : STATE_FIELD(font_plane_close_colour));
}

u16 copy_font_set(u16 plane_offset, u16 saved_offset) {
    u8 h = entry_height();
    u16 saved = state().saved_font_seg;
    for (u16 c = 0; c < FONT_CHARACTERS; ++c) {
        u16 slot = static_cast<u16>(plane_offset + c * FONT_SLOT_BYTES);
        for (u8 line = 0; line < h; ++line)
            platform::poke8(saved, saved_offset++, platform::peek8(FONT_PLANE_SEGMENT, static_cast<u16>(slot + line)));
    }
    return saved_offset;
}

void save_entry_fonts() {
    ViewerState& s = state();
    // A font of height 0 is none: no BIOS loads one (some divide by it).
    if (high_byte(s.font_set_size) == 0) return;
    u16 size = two_sets() ? 2 * SAVED_SET_BYTES : SAVED_SET_BYTES;
    platform::Regs r;
    r.ax = 0x4800;
    r.bx = static_cast<u16>(size / 16 + 2);
    platform::int21(r);
    if (r.carry) return;
    s.saved_font_seg = r.ax;
    copy_entry_set(0x0000, 0);
    if (two_sets()) copy_entry_set(SECOND_FONT_BLOCK, static_cast<u16>(FONT_CHARACTERS * entry_height()));
}

void load_screen_fonts() {
    ViewerState& s = state();
    if (s.saved_font_seg == 0) return;
    u8 h = high_byte(s.font_set_size);
    if (u16(h) * s.cur_rows > EGA_SCAN_LINES && !is_vga()) {
        s.saved_font_seg = 0;
        return;
    }
    select_char_map(two_sets() ? 0x04 : 0x00);
    u16 seg = platform::viewer_segment();
    load_font(seg, s.screen_font_ptr, 0, h);
    if (two_sets()) {
        load_font(seg, static_cast<u16>(s.screen_font_ptr + s.font_set_size), 1, h);
        set_attribute_register(COLOUR_PLANE_ENABLE, 0x07);
    }
}

// Register 7 goes back to its entry value (read on a VGA; 7 elsewhere, as the
// BIOS sets it). A two-set screen left the colour plane enable at 07h, which
// hides attribute bit 3; it goes back to 0Fh, the value of every BIOS text
// mode, also when the restore set no mode.
void restore_entry_fonts() {
    ViewerState& s = state();
    if (s.saved_font_seg == 0) return;
    if (s.char_height != s.entry_char_height) return;
    u8 h = entry_height();
    load_font(s.saved_font_seg, 0, 0, h);
    if (two_sets()) load_font(s.saved_font_seg, static_cast<u16>(FONT_CHARACTERS * h), 1, h);
    select_char_map(s.entry_char_map);
    set_attribute_register(PALETTE7, s.entry_palette7);
    if (two_sets()) set_attribute_register(COLOUR_PLANE_ENABLE, ALL_PLANES);
}

}  // namespace viewer
