#include "modes/mode_selection.h"

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "adapter/video_bios.h"
#include "exit/messages.h"
#include "modes/exact_text.h"
#include "modes/mode_set.h"
#include "modes/text_geometry.h"
#include "record/adapter_class.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "screen/decoder.h"
#include "screen/fonts.h"
#include "screen/palette.h"

namespace viewer {

namespace {

constexpr u8 HERCULES_ALLOW_GRAPHICS = 0x03;  // configuration switch: graphics and page 1
constexpr u8 HERCULES_GRAPHICS_DARK = 0x02;
constexpr u8 HERCULES_GRAPHICS_ON = 0x0A;
constexpr u8 HERCULES_CRTC_REGISTERS = 16;
// About a second for the monitor to lock onto the graphics timing before the
// picture is drawn.
constexpr u16 HERCULES_SYNC_TICKS = 18;
constexpr u8 MDA_MODE = 7;
constexpr u8 COLOUR_80_MODE = 2;
constexpr u8 LAST_CGA_TEXT_MODE = 3;

void set_hercules_mode_control(u8 value) {
    state().mode_control = value;
    store_mode_control(value);
    platform::out8(HERCULES_MODE_PORT, value);
}

void show_hercules_screen() {
    ViewerState& s = state();
    video_bios(MDA_MODE);
    platform::disable_interrupts();
    platform::out8(HERCULES_CONFIG_PORT, HERCULES_ALLOW_GRAPHICS);
    set_hercules_mode_control(HERCULES_GRAPHICS_DARK);
    for (u8 i = 0; i < HERCULES_CRTC_REGISTERS; ++i) {
        platform::out8(s.crtc_port, i);
        platform::out8(static_cast<u16>(s.crtc_port + 1), s.hercules_crtc_table[i]);
    }
    platform::enable_interrupts();
    delay_ticks(HERCULES_SYNC_TICKS);
    s.mode_changed = 1;
    decode_screen();
    copy_to_video();
    wait_retrace();
    set_hercules_mode_control(HERCULES_GRAPHICS_ON);
}

void show_cga_screen() {
    if (header().screen_mode != state().entry_mode) {
        state().mode_changed = 1;
        set_screen_mode();
    }
    decode_screen();
    copy_to_video();
    load_screen_palette();
    video_on();
    set_colour_select(header().colour_select);
}

void draw_text_screen() {
    decode_screen();
    load_screen_fonts();
    hide_cursor();
    copy_to_video();
    load_screen_palette();
    video_on();
    set_colour_select(header().colour_select);
}

// The restore sets the entry mode again whatever came before the refusal: a
// stored font may have changed the rows and the font of a mode never set.
[[noreturn]] void refuse_text_geometry() {
    state().mode_changed = 1;
    restore_display();
    cursor_to_row1();
    restore_cursor_shape();
    refuse_geometry();
}

// The display already shows the stored geometry in a text mode.
bool text_geometry_in_place(u8 columns, u8 rows) {
    ViewerState& s = state();
    if (rows != s.cur_rows || columns != s.cur_columns) return false;
    return s.vga_alpha_mode != 0 || s.entry_mode == MDA_MODE || s.entry_mode <= LAST_CGA_TEXT_MODE;
}

// After the mode set: true when the stored geometry is shown, trying the
// alternate geometries where the columns came out right.
bool reach_text_geometry(u8 columns, u8 rows) {
    ViewerState& s = state();
    if (rows == s.cur_rows && columns == s.cur_columns) {
        if (!is_vga()) return true;
        check_text_mode();
        if (s.vga_alpha_mode != 0) return true;
    } else if (is_ega_active() && columns == s.cur_columns) {
        if (set_line_text(rows)) return true;
    }
    return set_vesa_wide_text(columns, rows);
}

void show_text_screen() {
    ViewerState& s = state();
    ScreenHeader& h = header();
    u8 columns = low_byte(h.columns);
    u8 rows = low_byte(h.rows);
    bool mono_port = is_mono_port();
    if (h.columns == 40 && mono_port) refuse_adapter(STATE_FIELD(msg_colour_adapter));
    if (h.screen_mode == MDA_MODE && !mono_port && columns == 80) h.screen_mode = COLOUR_80_MODE;
    else if (h.screen_mode != MDA_MODE && mono_port && columns == 80) h.screen_mode = MDA_MODE;
    bool exact = is_extended();
    if (!text_geometry_in_place(columns, rows)) {
        s.mode_changed = 1;
        set_screen_mode();
        if (exact) reach_exact_geometry(columns, rows);
        else if (!reach_text_geometry(columns, rows)) refuse_text_geometry();
    }
    if (!exact) draw_text_screen();
    else if (!draw_exact_text_screen(columns, rows)) refuse_text_geometry();
}

}  // namespace

void select_screen_mode() {
    u8 type = header().screen_type;
    if (type == SCREEN_HERCULES) {
        if (!is_hercules()) refuse_adapter(STATE_FIELD(msg_mono_adapter));
        show_hercules_screen();
    } else if (type == SCREEN_CGA) {
        if (is_mono_port()) refuse_adapter(STATE_FIELD(msg_colour_adapter));
        show_cga_screen();
    } else {
        show_text_screen();
    }
}

}  // namespace viewer
