// Writes layout.inc, the 8086 viewer's view of the record and of the PC's
// facts, from record/, the core's headers of them: every offset and shared
// constant is written once, in C++, and the assembly takes it from here.
#include <cstddef>
#include <cstdio>

#include "record/bios_data.h"
#include "record/extension.h"
#include "record/mz_header.h"
#include "record/screen_header.h"
#include "record/sizes.h"
#include "record/viewer_state.h"

namespace {

void equ(const char* name, unsigned long value) { std::printf("%-27s equ 0x%lX\n", name, value); }

#define STATE(name) equ(#name, STATE_FIELD(name))
#define HEADER(name) equ("hd_" #name, viewer::HEADER_OFFSET + offsetof(viewer::ScreenHeader, name))
#define FACT(name) equ(#name, viewer::name)

void state_fields() {
    std::puts("; ViewerState (record/viewer_state.h), from its offset in the segment");
    STATE(image_pages); STATE(entry_mode); STATE(cur_columns); STATE(cur_rows); STATE(crtc_port);
    STATE(status_port); STATE(mode_control); STATE(entry_colour_select); STATE(char_height); STATE(ega_info);
    STATE(entry_cursor_shape); STATE(vga_alpha_mode); STATE(ega_rows); STATE(vga_present); STATE(entry_char_map);
    STATE(entry_palette7); STATE(entry_misc_output); STATE(leave_screen); STATE(no_wait); STATE(key_list);
    STATE(saved_break); STATE(work_seg); STATE(video_seg); STATE(data_ptr); STATE(screen_palette_ptr);
    STATE(screen_palette_len); STATE(saved_palette_seg); STATE(screen_font_ptr); STATE(font_set_size);
    STATE(saved_font_seg); STATE(font_pair); STATE(tool_mode); STATE(entry_rows); STATE(entry_columns);
    STATE(entry_mode_call); STATE(entry_char_height); STATE(wanted_mode_copy); STATE(psp_seg); STATE(retrace_mask);
    STATE(timer_ticks); STATE(elapsed_ticks); STATE(digit_weight); STATE(digit_slots); STATE(exit_code);
    STATE(wanted_key); STATE(mode_changed); STATE(ext_key_letters); STATE(hercules_crtc_table);
    STATE(vbe_signature); STATE(font_plane_open); STATE(font_plane_close_colour); STATE(font_plane_close_mono);
    STATE(msg_timer_range); STATE(msg_requires); STATE(size_template); STATE(msg_colour); STATE(msg_monochrome);
    STATE(msg_resolution); STATE(mode_digits); STATE(msg_mono_adapter); STATE(msg_colour_adapter);
    STATE(msg_no_memory);
    FACT(STATE_OFFSET);
    equ("STATE_SIZE", sizeof(viewer::ViewerState));
}

void header_fields() {
    std::puts("\n; ScreenHeader (record/screen_header.h, record/extension.h)");
    equ("header", viewer::HEADER_OFFSET);
    HEADER(screen_type); HEADER(screen_mode); HEADER(colour_select); HEADER(columns); HEADER(rows);
    HEADER(row_bytes); HEADER(is_colour); HEADER(mode_call); HEADER(vesa_mode); HEADER(ext_signature);
    HEADER(ext_version); HEADER(ext_flags); HEADER(piece_rows); HEADER(index_offset); HEADER(module_paragraph);
    HEADER(block_stamp); HEADER(cache_offset); HEADER(buffer_offset);
    HEADER(first_screen_offset); HEADER(play_rate); HEADER(play_length); HEADER(play_blank); HEADER(top_row); HEADER(entry_blink); HEADER(cached_block); HEADER(first_screen_kept);
    FACT(BLOCK_OFFSET); FACT(BLOCK_MARKER); FACT(SCREEN_CGA); FACT(SCREEN_HERCULES); FACT(SCREEN_TEXT);
    equ("EXT_SIGNATURE", viewer::EXT_SIGNATURE_0 | viewer::EXT_SIGNATURE_1 << 8);
    FACT(EXT_VERSION); FACT(EXT_ICE); FACT(EXT_BLOCKS); FACT(EXT_STREAMED); FACT(EXT_PLAYS);
    FACT(BLOCK_INDEX_ENTRY); FACT(BLOCK_STAMP_SIZE); FACT(STREAM_BLOCK_SIZE); FACT(STREAM_SIZE_WORD);
}

void memory_facts() {
    std::puts("\n; The work block (record/sizes.h), the file (record/mz_header.h)");
    FACT(WORK_BLOCK_PARAGRAPHS); FACT(STACK_PARAGRAPHS); FACT(STACK_TOP); FACT(WORK_AREA_SIZE);
    FACT(SEGMENT_FILE_OFFSET);
}

void pc_facts() {
    std::puts("\n; The PC (record/bios_data.h)");
    FACT(BIOS_DATA); FACT(BIOS_MODE); FACT(BIOS_COLUMNS); FACT(BIOS_CRTC_PORT); FACT(BIOS_MODE_CONTROL);
    FACT(BIOS_COLOUR_SELECT); FACT(BIOS_TICKS); FACT(BIOS_ROWS_LESS_ONE); FACT(BIOS_CHAR_HEIGHT);
    FACT(BIOS_EGA_INFO); FACT(MONO_CRTC); FACT(COLOUR_CRTC); FACT(MONO_STATUS); FACT(COLOUR_STATUS);
    FACT(MONO_SEGMENT); FACT(COLOUR_SEGMENT); FACT(HERCULES_MODE_PORT); FACT(HERCULES_CONFIG_PORT);
    FACT(HERCULES_RETRACE); FACT(DISPLAY_RETRACE); FACT(ATTRIBUTE_PORT); FACT(ATTRIBUTE_READ_PORT);
    FACT(SEQUENCER_INDEX); FACT(DAC_READ_INDEX); FACT(DAC_WRITE_INDEX); FACT(DAC_DATA); FACT(MISC_OUTPUT_READ);
    FACT(GRAPHICS_INDEX); FACT(MISC_SYNC_BITS); FACT(FONT_PLANE_SEGMENT); FACT(TIMER_CHANNEL0); FACT(TIMER_COMMAND);
    FACT(TIMER_LATCH_CHANNEL0); FACT(TIMER_HZ);
}

}  // namespace

int main() {
    std::puts("; Made at build time by cmake/layout_inc.cpp from record/: do not edit.");
    state_fields();
    header_fields();
    memory_facts();
    pc_facts();
    return 0;
}
