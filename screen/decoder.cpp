#include "screen/decoder.h"

#include "adapter/primitives.h"
#include "record/adapter_class.h"
#include "record/extension.h"
#include "record/row_layout.h"
#include "record/screen_header.h"
#include "record/screen_layout.h"
#include "screen/row_codes.h"

namespace viewer {

namespace {

// Video memory moved at once: EGA/VGA and Hercules 32 KB, the CGA's 16 KB
// and the MDA's 4 KB.
constexpr u16 VIDEO_TRANSFER_WORDS = 16384;
constexpr u16 CGA_MEMORY_WORDS = 8192;
constexpr u16 MDA_MEMORY_WORDS = 2048;

bool is_text() { return header().screen_type == SCREEN_TEXT; }

// Bytes that would fall outside the WorkArea are dropped.
void put(u32 out, u8 value) {
    if (out < WORK_AREA_SIZE) platform::poke8(state().work_seg, static_cast<u16>(out), value);
}

// Decodes one row from the data at `at`; returns where the next row's codes
// begin, or DATA_ENDED when the loaded image ends first.
u32 decode_row(u32 at, u32 start) {
    const u32 limit = data_end();
    u32 out = start;
    const auto next = [&](u8& code) {
        if (at >= limit) return false;
        code = image_byte(at++);
        return true;
    };
    const auto put_run = [&](u8 value, u8 count, bool) {
        for (; count > 0; --count) put(out++, value);
    };
    if (!decode_row_codes(decoded_row_length(header().screen_type, header().row_bytes), next, put_run))
        return DATA_ENDED;
    return at;
}

// Characters then attributes become character/attribute cells, through the
// scratch area behind the row.
void reorder_text_row(u16 start) {
    u16 work = state().work_seg;
    u16 row_bytes = header().row_bytes;
    u16 scratch = static_cast<u16>(start + 2 * row_bytes);
    platform::move_words(work, scratch, work, start, row_bytes);
    for (u16 i = 0; i < row_bytes; ++i) {
        platform::poke8(work, static_cast<u16>(start + 2 * i), platform::peek8(work, static_cast<u16>(scratch + i)));
        platform::poke8(work, static_cast<u16>(start + 2 * i + 1),
                        platform::peek8(work, static_cast<u16>(scratch + row_bytes + i)));
    }
    platform::fill_words(work, scratch, 0, row_bytes);
}

// The CGA's 16 KB and the MDA's 4 KB repeat through the window, so a longer
// move would write the zeros behind the screen over the screen.
u16 transfer_words() {
    if (is_ega_active()) return VIDEO_TRANSFER_WORDS;
    if (!is_mono_port()) return CGA_MEMORY_WORDS;
    return is_hercules() ? VIDEO_TRANSFER_WORDS : MDA_MEMORY_WORDS;
}

}  // namespace

u32 index_entry(u16 number) {
    u32 entry = header().index_offset + u32(number) * ROW_INDEX_ENTRY;
    if (entry + ROW_INDEX_ENTRY > data_end()) return DATA_ENDED;
    u32 at = 0;
    for (u8 i = ROW_INDEX_ENTRY; i > 0; --i) at = (at << 8) | image_byte(entry + i - 1);
    return at;
}

void decode_rows_from(u32 at) {
    u8 type = header().screen_type;
    u16 row_bytes = header().row_bytes;
    u16 rows = header().rows;
    for (u16 row = 0; row < rows; ++row) {
        u32 start = row_start(type, row_bytes, row);
        if (!row_decodable(type, row_bytes, start)) return;
        at = decode_row(at, start);
        if (is_text()) reorder_text_row(static_cast<u16>(start));
        if (at == DATA_ENDED) return;
        state().data_ptr = static_cast<u16>(at);
    }
}

// Decoding stops at the end of the loaded image (at most 64 KB, unless the
// file is extended) and at the first row that does not fit the WorkArea: the
// screen shows what was decoded, and nothing is written outside the WorkArea.
void decode_screen() { decode_rows_from(state().data_ptr); }

void show_window(u16 top) {
    u32 at = index_entry(top);
    if (at == DATA_ENDED) return;
    decode_rows_from(at);
    show_work_rows();
}

void show_work_rows() {
    wait_retrace();
    platform::move_words(state().video_seg, 0, state().work_seg, 0,
                         static_cast<u16>(header().rows * header().row_bytes));
}

void copy_to_video() {
    ViewerState& s = state();
    if (!is_ega_active() && !is_mono_port()) video_off();
    wait_retrace();
    platform::move_words(s.video_seg, 0, s.work_seg, 0, transfer_words());
}

void show_blank_screen() {
    if (!is_ega_active() && !is_mono_port()) video_off();
    wait_retrace();
    platform::fill_words(state().video_seg, 0, blank_cell(), static_cast<u16>(header().rows * header().row_bytes));
}

}  // namespace viewer
