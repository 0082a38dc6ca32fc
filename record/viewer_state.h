#pragma once
// The one record of the viewer's state, stored in the screen file at offset
// 0003h of the viewer's segment. Its initial values come from the file, so the
// record has no initialisers here; the writer stores them.

#include "platform/platform.h"

namespace viewer {

constexpr u16 STATE_OFFSET = 0x0003;

struct [[gnu::packed]] ViewerState {
    u16 image_pages;
    u8 entry_mode;
    u8 cur_columns;
    u8 cur_rows;
    u16 crtc_port;
    u16 status_port;
    u8 mode_control;
    u8 entry_colour_select;
    u8 char_height;
    u8 ega_info;
    u16 entry_cursor_shape;
    u8 vga_alpha_mode;
    u8 ega_rows;
    u8 vga_present;
    u8 entry_char_map;
    u8 entry_palette7;
    u8 entry_misc_output;
    u8 leave_screen;
    u8 no_wait;
    u16 key_list;
    u8 saved_break;
    u16 work_seg;
    u16 video_seg;
    u16 data_ptr;
    u16 screen_palette_ptr;
    u16 screen_palette_len;
    u16 saved_palette_seg;
    u16 screen_font_ptr;
    u16 font_set_size;
    u16 saved_font_seg;
    u16 font_pair;
    u8 tool_mode;
    u8 entry_rows;
    u8 entry_columns;
    u16 entry_mode_call;
    u8 entry_char_height;
    u8 wanted_mode_copy;
    u16 psp_seg;
    u8 retrace_mask;
    u16 timer_ticks;
    u16 elapsed_ticks;
    u16 digit_weight;
    u8 digit_slots[4];
    u8 exit_code;
    u8 wanted_key;
    u8 mode_changed;

    // Constant tables, never written.
    u8 ext_key_letters[23];
    u8 hercules_crtc_table[16];
    u8 vbe_signature[4];
    u16 font_plane_open[5];
    u16 font_plane_close_colour[5];
    u16 font_plane_close_mono[5];

    // Message texts, each ending in '$'. size_template and mode_digits are
    // written once, on the way to an exit.
    u8 msg_timer_range[36];
    u8 msg_requires[17];
    u8 size_template[8];
    u8 msg_colour[7];
    u8 msg_monochrome[12];
    u8 msg_resolution[23];
    u8 mode_digits[7];
    u8 msg_mono_adapter[31];
    u8 msg_colour_adapter[26];
    u8 msg_no_memory[20];
};

// Segment offset of a member of the record.
#define STATE_FIELD(name) static_cast<u16>(::viewer::STATE_OFFSET + __builtin_offsetof(::viewer::ViewerState, name))

static_assert(sizeof(ViewerState) == 329, "the record ends at 014Bh");
static_assert(STATE_FIELD(image_pages) == 0x03);
static_assert(STATE_FIELD(entry_mode) == 0x05);
static_assert(STATE_FIELD(cur_columns) == 0x06);
static_assert(STATE_FIELD(cur_rows) == 0x07);
static_assert(STATE_FIELD(crtc_port) == 0x08);
static_assert(STATE_FIELD(status_port) == 0x0A);
static_assert(STATE_FIELD(mode_control) == 0x0C);
static_assert(STATE_FIELD(entry_colour_select) == 0x0D);
static_assert(STATE_FIELD(char_height) == 0x0E);
static_assert(STATE_FIELD(ega_info) == 0x0F);
static_assert(STATE_FIELD(entry_cursor_shape) == 0x10);
static_assert(STATE_FIELD(vga_alpha_mode) == 0x12);
static_assert(STATE_FIELD(ega_rows) == 0x13);
static_assert(STATE_FIELD(vga_present) == 0x14);
static_assert(STATE_FIELD(entry_char_map) == 0x15);
static_assert(STATE_FIELD(entry_palette7) == 0x16);
static_assert(STATE_FIELD(entry_misc_output) == 0x17);
static_assert(STATE_FIELD(leave_screen) == 0x18);
static_assert(STATE_FIELD(no_wait) == 0x19);
static_assert(STATE_FIELD(key_list) == 0x1A);
static_assert(STATE_FIELD(saved_break) == 0x1C);
static_assert(STATE_FIELD(work_seg) == 0x1D);
static_assert(STATE_FIELD(video_seg) == 0x1F);
static_assert(STATE_FIELD(data_ptr) == 0x21);
static_assert(STATE_FIELD(screen_palette_ptr) == 0x23);
static_assert(STATE_FIELD(screen_palette_len) == 0x25);
static_assert(STATE_FIELD(saved_palette_seg) == 0x27);
static_assert(STATE_FIELD(screen_font_ptr) == 0x29);
static_assert(STATE_FIELD(font_set_size) == 0x2B);
static_assert(STATE_FIELD(saved_font_seg) == 0x2D);
static_assert(STATE_FIELD(font_pair) == 0x2F);
static_assert(STATE_FIELD(tool_mode) == 0x31);
static_assert(STATE_FIELD(entry_rows) == 0x32);
static_assert(STATE_FIELD(entry_columns) == 0x33);
static_assert(STATE_FIELD(entry_mode_call) == 0x34);
static_assert(STATE_FIELD(entry_char_height) == 0x36);
static_assert(STATE_FIELD(wanted_mode_copy) == 0x37);
static_assert(STATE_FIELD(psp_seg) == 0x38);
static_assert(STATE_FIELD(retrace_mask) == 0x3A);
static_assert(STATE_FIELD(timer_ticks) == 0x3B);
static_assert(STATE_FIELD(elapsed_ticks) == 0x3D);
static_assert(STATE_FIELD(digit_weight) == 0x3F);
static_assert(STATE_FIELD(digit_slots) == 0x41);
static_assert(STATE_FIELD(exit_code) == 0x45);
static_assert(STATE_FIELD(wanted_key) == 0x46);
static_assert(STATE_FIELD(mode_changed) == 0x47);
static_assert(STATE_FIELD(ext_key_letters) == 0x48);
static_assert(STATE_FIELD(hercules_crtc_table) == 0x5F);
static_assert(STATE_FIELD(vbe_signature) == 0x6F);
static_assert(STATE_FIELD(font_plane_open) == 0x73);
static_assert(STATE_FIELD(font_plane_close_colour) == 0x7D);
static_assert(STATE_FIELD(font_plane_close_mono) == 0x87);
static_assert(STATE_FIELD(msg_timer_range) == 0x91);
static_assert(STATE_FIELD(msg_requires) == 0xB5);
static_assert(STATE_FIELD(size_template) == 0xC6);
static_assert(STATE_FIELD(msg_colour) == 0xCE);
static_assert(STATE_FIELD(msg_monochrome) == 0xD5);
static_assert(STATE_FIELD(msg_resolution) == 0xE1);
static_assert(STATE_FIELD(mode_digits) == 0xF8);
static_assert(STATE_FIELD(msg_mono_adapter) == 0xFF);
static_assert(STATE_FIELD(msg_colour_adapter) == 0x11E);
static_assert(STATE_FIELD(msg_no_memory) == 0x138);
static_assert(STATE_OFFSET + sizeof(ViewerState) == 0x14C, "start-up code follows at 014Ch");

inline ViewerState& state() { return platform::at_viewer_offset<ViewerState>(STATE_OFFSET); }

}  // namespace viewer
