#include "modes/text_geometry.h"

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "adapter/video_bios.h"
#include "record/adapter_class.h"
#include "record/text_modes.h"

namespace viewer {

namespace {

constexpr u8 LINES_350 = 0x01;
constexpr u8 LINES_400 = 0x02;
constexpr u8 ROM_FONT_8X8 = 0x12;
constexpr u8 ROM_FONT_8X14 = 0x11;
constexpr u8 COLOUR_TEXT_MODE = 0x03;
constexpr u8 MONO_TEXT_MODE = 0x07;
constexpr u16 CURSOR_8X8 = 0x0607;
constexpr u16 CURSOR_8X14 = 0x0C0D;
// A VGA monitor that sees the sync polarity change switches its line rate;
// the picture waits for it.
constexpr u16 SYNC_CHANGE_TICKS = 5;

// The scan-line code is the high byte of lines_and_font, the ROM font the low.
void build_text_geometry(u16 lines_and_font, u16 cursor_shape) {
    video_bios(make_word(0x12, high_byte(lines_and_font)), 0x0030);
    palette_load_off();
    u8 mode = platform::peek16(BIOS_DATA, BIOS_CRTC_PORT) == COLOUR_CRTC ? COLOUR_TEXT_MODE : MONO_TEXT_MODE;
    video_bios(mode, 0);
    refresh_current_mode();
    video_off();
    palette_load_on();
    video_bios(make_word(0x11, low_byte(lines_and_font)), 0x0000);
    video_off();
    refresh_current_mode();
    video_bios(0x0100, 0, cursor_shape);
    video_off();
    hide_cursor();
    video_bios(0x1200, 0x0020);
    settle_if_sync_changed();
}

}  // namespace

void set_43_line_text() { build_text_geometry(make_word(LINES_350, ROM_FONT_8X8), CURSOR_8X8); }
void set_50_line_text() { build_text_geometry(make_word(LINES_400, ROM_FONT_8X8), CURSOR_8X8); }
void set_28_line_text() { build_text_geometry(make_word(LINES_400, ROM_FONT_8X14), CURSOR_8X14); }

bool set_line_text(u8 rows) {
    if (rows == 50) set_50_line_text();
    else if (rows == 28) set_28_line_text();
    else if (rows == 43 || rows == 44) set_43_line_text();
    else return false;
    return true;
}

void settle_if_sync_changed() {
    if (!is_vga()) return;
    u8 misc = platform::in8(MISC_OUTPUT_READ);
    if ((misc & MISC_SYNC_BITS) != (state().entry_misc_output & MISC_SYNC_BITS)) delay_ticks(SYNC_CHANGE_TICKS);
}

bool set_vesa_wide_text(u8 columns, u8 rows) {
    u16 mode = vbe_text_mode(columns, rows);
    if (mode == 0) return false;
    palette_load_off();
    video_bios(0x4F02, mode);
    refresh_current_mode();
    video_off();
    hide_cursor();
    palette_load_on();
    return state().cur_columns == columns || state().cur_rows == rows;
}

}  // namespace viewer
