#include "modes/text_geometry.h"

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "adapter/video_bios.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

constexpr u8 LINES_350 = 0x01;
constexpr u8 LINES_400 = 0x02;
constexpr u8 ROM_FONT_8X8 = 0x12;
constexpr u8 ROM_FONT_8X14 = 0x11;
constexpr u16 BIOS_DATA = 0x0040;
constexpr u16 BIOS_CRTC_PORT = 0x0063;
constexpr u8 SYNC_BITS = 0xC0;

// The scan-line code is the high byte of lines_and_font, the ROM font the low.
void build_text_geometry(u16 lines_and_font, u16 cursor_shape) {
    video_bios(make_word(0x12, high_byte(lines_and_font)), 0x0030);
    palette_load_off();
    u8 mode = platform::peek16(BIOS_DATA, BIOS_CRTC_PORT) == 0x3D4 ? 0x03 : 0x07;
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

u16 vbe_text_mode(u8 columns, u8 rows) {
    if (columns != 132) return 0;
    if (rows == 25) return 0x109;
    if (rows == 43) return 0x10A;
    if (rows == 50) return 0x10B;
    return 0;
}

}  // namespace

void set_43_line_text() { build_text_geometry(make_word(LINES_350, ROM_FONT_8X8), 0x0607); }
void set_50_line_text() { build_text_geometry(make_word(LINES_400, ROM_FONT_8X8), 0x0607); }
void set_28_line_text() { build_text_geometry(make_word(LINES_400, ROM_FONT_8X14), 0x0C0D); }

void settle_if_sync_changed() {
    if (state().vga_present == 0) return;
    u8 misc = platform::in8(0x3CC);
    if ((misc & SYNC_BITS) != (state().entry_misc_output & SYNC_BITS)) delay_ticks(5);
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
