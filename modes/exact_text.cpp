#include "modes/exact_text.h"

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "modes/text_geometry.h"
#include "record/adapter_class.h"
#include "record/extension.h"
#include "screen/decoder.h"
#include "screen/fonts.h"
#include "screen/palette.h"

namespace viewer {

namespace {

// A stored font is loaded over a mode of 400 scan lines, 25 rows of 16.
constexpr u8 FONT_BASE_ROWS = 25;

bool font_follows() { return state().saved_font_seg != 0; }

bool geometry_shown(u8 columns, u8 rows) {
    ViewerState& s = state();
    if (s.cur_columns != columns || s.cur_rows != rows) return false;
    return !is_vga() || s.vga_alpha_mode != 0;
}

}  // namespace

void reach_exact_geometry(u8 columns, u8 rows) {
    ViewerState& s = state();
    if (columns == s.cur_columns && (font_follows() || rows == s.cur_rows)) return;
    if (!font_follows() && is_ega_active() && columns == s.cur_columns && set_line_text(rows)) return;
    set_vesa_wide_text(columns, font_follows() ? FONT_BASE_ROWS : rows);
}

bool draw_exact_text_screen(u8 columns, u8 rows) {
    decode_screen();
    load_screen_fonts();
    refresh_current_mode();  // a font brings rows of its own height
    if (!geometry_shown(columns, rows)) return false;
    hide_cursor();
    if (plays()) show_blank_screen();
    else copy_to_video();
    load_screen_palette();
    if (wants_ice()) set_blink(false);
    video_on();
    set_colour_select(header().colour_select);
    return true;
}

}  // namespace viewer
