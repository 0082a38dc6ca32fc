#include "adapter/entry_state.h"

#include "adapter/primitives.h"
#include "adapter/vesa_check.h"
#include "record/adapter_class.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "record/screen_layout.h"

namespace viewer {

namespace {

constexpr u16 RESIDENT_TOOL_QUERY = 0x5441;
constexpr u16 TOOL_ANSWERS_MODE_CALL = 0x0630;
constexpr u8 EGA_NOT_ACTIVE = 0x08;
constexpr u8 VGA_ANSWER = 0x1A;
constexpr u8 CHAR_MAP_SELECT = 0x03;
constexpr u8 GRAPHICS_MISC = 0x06;
constexpr u16 HERCULES_READS = 0xFFFF;
// Text on an MDA, Hercules or CGA has 25 rows; their BIOS keeps no row count.
constexpr u8 CGA_MDA_ROWS = 25;

void select_page_zero() {
    platform::Regs r;
    r.ax = 0x0500;
    platform::int10(r);
}

u8 bios_byte(u16 offset) { return platform::peek8(BIOS_DATA, offset); }

void copy_bios_data() {
    ViewerState& s = state();
    s.entry_mode = bios_byte(BIOS_MODE);
    s.cur_columns = bios_byte(BIOS_COLUMNS);
    s.entry_columns = s.cur_columns;
    s.crtc_port = platform::peek16(BIOS_DATA, BIOS_CRTC_PORT);
    s.status_port = status_port_of(s.crtc_port);
    s.mode_control = bios_byte(BIOS_MODE_CONTROL);
    s.entry_colour_select = bios_byte(BIOS_COLOUR_SELECT);
    s.char_height = bios_byte(BIOS_CHAR_HEIGHT);
    s.entry_char_height = s.char_height;
    s.ega_info = bios_byte(BIOS_EGA_INFO);
}

void read_cursor_shape() {
    platform::Regs r;
    r.ax = 0x0300;
    platform::int10(r);
    state().entry_cursor_shape = r.cx;
}

// A keyboard service that does not know the query returns DL and BX as
// they were passed, which reads as no tool.
void query_resident_tool() {
    platform::Regs r;
    r.ax = RESIDENT_TOOL_QUERY;
    r.dx = 0x00FF;
    platform::int16(r);
    state().tool_mode = low_byte(r.dx);
    if (r.bx >= TOOL_ANSWERS_MODE_CALL) state().entry_mode_call = r.cx;
}

u8 read_indexed(u16 index_port, u8 index) {
    platform::disable_interrupts();
    platform::out8(index_port, index);
    platform::io_delay();
    u8 value = platform::in8(static_cast<u16>(index_port + 1));
    platform::enable_interrupts();
    return value;
}

void record_vga_state() {
    ViewerState& s = state();
    s.vga_present = VGA_ANSWER;
    check_text_mode();
    s.entry_char_map = read_indexed(SEQUENCER_INDEX, CHAR_MAP_SELECT) & 0x3F;
    platform::Regs r;
    r.ax = 0x1007;
    r.bx = 0x0007;
    platform::int10(r);
    s.entry_palette7 = high_byte(r.bx);
    s.entry_misc_output = platform::in8(MISC_OUTPUT_READ);
}

// A BIOS without the font functions leaves DL at 0.
void detect_ega_vga() {
    platform::Regs r;
    r.ax = 0x1130;
    platform::int10(r);
    u8 rows_less_one = low_byte(r.dx);
    ViewerState& s = state();
    if (rows_less_one == 0 || (s.ega_info & EGA_NOT_ACTIVE) != 0) return;
    u8 rows = static_cast<u8>(rows_less_one + 1);
    s.cur_rows = rows;
    s.entry_rows = rows;
    s.ega_rows = rows;
    r = {};
    r.ax = 0x1A00;
    platform::int10(r);
    if (low_byte(r.ax) == VGA_ANSWER) record_vga_state();
}

void detect_hercules() {
    ViewerState& s = state();
    if (!is_mono_port() || is_ega_active()) return;
    u8 reference = platform::in8(MONO_STATUS) & HERCULES_RETRACE;
    for (u16 i = 0; i < HERCULES_READS; ++i) {
        u8 bit = platform::in8(MONO_STATUS) & HERCULES_RETRACE;
        platform::io_delay();
        if (bit != reference) {
            s.retrace_mask = HERCULES_RETRACE;
            return;
        }
    }
}

}  // namespace

void capture_entry_state() {
    select_page_zero();
    state().wanted_mode_copy = header().screen_mode;
    check_vesa_mode();
    copy_bios_data();
    if (wants_ice()) header().entry_blink = bios_blinks() ? 1 : 0;
    read_cursor_shape();
    query_resident_tool();
    if (is_mono_port()) state().video_seg = MONO_SEGMENT;
    locate_screen_data();
    detect_ega_vga();
    detect_hercules();
}

void refresh_current_mode() {
    u8 mode_control = bios_byte(BIOS_MODE_CONTROL);
    u8 columns = bios_byte(BIOS_COLUMNS);
    u8 rows_less_one = bios_byte(BIOS_ROWS_LESS_ONE);
    u8 height = bios_byte(BIOS_CHAR_HEIGHT);
    u16 port = platform::peek16(BIOS_DATA, BIOS_CRTC_PORT);
    ViewerState& s = state();
    s.crtc_port = port;
    s.video_seg = port == COLOUR_CRTC ? COLOUR_SEGMENT : MONO_SEGMENT;
    s.status_port = port == COLOUR_CRTC ? COLOUR_STATUS : MONO_STATUS;
    s.mode_control = mode_control;
    s.cur_columns = columns;
    s.char_height = height;
    s.cur_rows = is_ega_active() ? static_cast<u8>(rows_less_one + 1) : CGA_MDA_ROWS;
    if (is_vga()) check_text_mode();
}

void check_text_mode() {
    state().vga_alpha_mode = 0;
    platform::disable_interrupts();
    platform::out8(GRAPHICS_INDEX, GRAPHICS_MISC);
    u8 value = platform::in8(static_cast<u16>(GRAPHICS_INDEX + 1));
    platform::enable_interrupts();
    if ((value & 0x01) == 0) state().vga_alpha_mode = 1;
}

}  // namespace viewer
