#include "screen/decoder.h"

#include "record/bios_data.h"
#include "adapter/primitives.h"
#include "record/viewer_state.h"
#include "record/screen_header.h"
#include "record/screen_layout.h"

namespace viewer {

namespace {

constexpr u8 FIRST_RUN_CODE = 0xC1;
constexpr u32 DATA_ENDED = 0xFFFFFFFF;
constexpr u16 BANK_SIZE = 0x2000;
constexpr u16 VIDEO_TRANSFER_WORDS = 16384;
constexpr u16 CGA_MEMORY_WORDS = 8192;
constexpr u16 MDA_MEMORY_WORDS = 2048;

bool is_text() { return header().screen_type == SCREEN_TEXT; }

u16 decoded_row_length() {
    u16 row_bytes = header().row_bytes;
    return is_text() ? static_cast<u16>(2 * row_bytes) : row_bytes;
}

u16 row_start(u16 row) {
    u16 row_bytes = header().row_bytes;
    if (is_text()) return static_cast<u16>(row * 2 * row_bytes);
    if (header().screen_type == SCREEN_CGA)
        return static_cast<u16>((row & 1) * BANK_SIZE + (row >> 1) * row_bytes);
    return static_cast<u16>((row & 3) * BANK_SIZE + (row >> 2) * row_bytes);
}

// Bytes that would fall outside the WorkArea are dropped.
void put(u32 out, u8 value) {
    if (out < WORK_AREA_SIZE) platform::poke8(state().work_seg, static_cast<u16>(out), value);
}

// Decodes one row from the data at `at`; returns where the next row's codes
// begin, or DATA_ENDED when the loaded image ends first.
u32 decode_row(u32 at, u16 start) {
    u32 end = u32(start) + decoded_row_length();
    u32 limit = image_end();
    u16 seg = platform::viewer_segment();
    // The end test follows each code, so a row takes at least one.
    u32 out = start;
    do {
        if (at >= limit) return DATA_ENDED;
        u8 code = platform::peek8(seg, static_cast<u16>(at++));
        if (code < FIRST_RUN_CODE) {
            put(out++, code);
            continue;
        }
        if (at >= limit) return DATA_ENDED;
        u8 value = platform::peek8(seg, static_cast<u16>(at++));
        for (u8 count = code & 0x3F; count > 0; --count) put(out++, value);
    } while (out < end);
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

// A row is decoded only where it starts inside the WorkArea and, for text,
// where its scratch area fits behind it.
bool row_fits(u16 start) {
    if (!is_text()) return start < WORK_AREA_SIZE;
    return u32(start) + 4u * header().row_bytes <= WORK_AREA_SIZE;
}

// The CGA's 16 KB and the MDA's 4 KB repeat through the window, so a longer
// move would write the zeros behind the screen over the screen.
u16 transfer_words() {
    ViewerState& s = state();
    if (s.ega_rows != 0) return VIDEO_TRANSFER_WORDS;
    if (s.crtc_port != MONO_CRTC) return CGA_MEMORY_WORDS;
    return s.retrace_mask == HERCULES_RETRACE ? VIDEO_TRANSFER_WORDS : MDA_MEMORY_WORDS;
}

}  // namespace

// Decoding stops at the end of the loaded image (at most 64 KB) and at the
// first row that does not fit the WorkArea: the screen shows what was decoded,
// and nothing is written outside the WorkArea.
void decode_screen() {
    u32 at = state().data_ptr;
    u16 rows = header().rows;
    for (u16 row = 0; row < rows; ++row) {
        u16 start = row_start(row);
        if (!row_fits(start)) return;
        at = decode_row(at, start);
        if (is_text()) reorder_text_row(start);
        if (at == DATA_ENDED) return;
        state().data_ptr = static_cast<u16>(at);
    }
}

void copy_to_video() {
    ViewerState& s = state();
    if (s.ega_rows == 0 && s.crtc_port != MONO_CRTC) video_off();
    wait_retrace();
    platform::move_words(s.video_seg, 0, s.work_seg, 0, transfer_words());
}

}  // namespace viewer
