#include "modes/mode_set.h"

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "adapter/video_bios.h"
#include "modes/text_geometry.h"
#include "record/bios_data.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "record/viewer_state.h"
#include "screen/fonts.h"
#include "screen/palette.h"

namespace viewer {

namespace {

constexpr u8 NO_TOOL_MODE = 0xFF;
// The monitor settles on the new mode before anything is drawn.
constexpr u16 MODE_SET_SETTLE_TICKS = 8;

// A mode set through an extended call carries the mode number in BL.
void set_mode_by_call(u16 mode_call, u8 mode) {
    if (mode_call != 0) video_bios(mode_call, mode);
    else video_bios(mode, 0);
}

void prepare_mode_set(bool palette_follows) {
    video_off();
    blacken_palette();
    set_colour_select(0);
    video_off();
    if (palette_follows) palette_load_off();
}

void settle_after_mode_set() {
    refresh_current_mode();
    video_off();
    hide_cursor();
    palette_load_on();
    delay_ticks(MODE_SET_SETTLE_TICKS);
}

void select_entry_scan_lines() {
    u8 sync = state().entry_misc_output & MISC_SYNC_BITS;
    if (sync == MISC_SYNC_350_LINES) video_bios(0x1201, 0x0030);
    else if (sync == MISC_SYNC_400_LINES) video_bios(0x1202, 0x0030);
}

void restore_entry_geometry() {
    ViewerState& s = state();
    if (u16(s.entry_rows) + s.entry_columns == u16(s.cur_rows) + s.cur_columns) return;
    if (s.entry_columns == 132 && set_vesa_wide_text(132, s.entry_rows)) return;
    set_line_text(s.entry_rows);
}

}  // namespace

void set_screen_mode() {
    ScreenHeader& h = header();
    prepare_mode_set(state().screen_palette_len != 0);
    if (h.vesa_mode != 0) video_bios(0x4F02, h.vesa_mode);
    else set_mode_by_call(h.mode_call, h.screen_mode);
    settle_after_mode_set();
}

void restore_entry_mode() {
    ViewerState& s = state();
    if (s.mode_changed == 0) return;
    prepare_mode_set(s.saved_palette_seg != 0);
    select_entry_scan_lines();
    u8 mode = s.tool_mode != NO_TOOL_MODE ? s.tool_mode : s.entry_mode;
    set_mode_by_call(s.entry_mode_call, mode);
    settle_after_mode_set();
    restore_entry_geometry();
}

void restore_display() {
    restore_entry_mode();
    clear_screen();
    video_on();
    set_colour_select(state().entry_colour_select);
    restore_entry_fonts();
    hide_cursor();
    restore_entry_palette();
    if (wants_ice()) set_blink(header().entry_blink != 0);
}

}  // namespace viewer
