#include "record/screen_layout.h"

#include "record/extension.h"
#include "record/mz_header.h"
#include "record/screen_header.h"
#include "record/sizes.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

// Words past the loaded image read as 0: a damaged block is not followed
// into memory that is not the file's.
u16 word_at(u32 offset) {
    if (offset + 1 >= image_end()) return 0;
    return platform::peek16(platform::viewer_segment(), static_cast<u16>(offset));
}

// A pointer that a damaged block moves past the image stops at its end.
u16 clamp_to_image(u32 offset) {
    u32 end = image_end();
    if (offset < end) return static_cast<u16>(offset);
    return static_cast<u16>(end < SEGMENT_BYTES ? end : SEGMENT_BYTES - 1);
}

}  // namespace

u32 image_bytes() {
    u32 file_bytes = static_cast<u32>(state().image_pages) * MZ_PAGE_SIZE;
    return file_bytes > SEGMENT_FILE_OFFSET ? file_bytes - SEGMENT_FILE_OFFSET : 0;
}

u32 image_end() {
    u32 end = image_bytes();
    return end < SEGMENT_BYTES ? end : SEGMENT_BYTES;
}

u32 data_end() { return is_extended() ? image_bytes() : image_end(); }

u8 image_byte(u32 at) {
    return platform::peek8(static_cast<u16>(platform::viewer_segment() + (at >> 4)), static_cast<u16>(at & 0x0F));
}

void locate_screen_data() {
    ViewerState& s = state();
    u32 p = BLOCK_OFFSET;
    if (word_at(p) == BLOCK_MARKER) {
        s.screen_palette_len = word_at(p + 2);
        s.screen_palette_ptr = static_cast<u16>(p + 4);
        u32 q = p + 4 + s.screen_palette_len;
        s.font_set_size = word_at(q);
        s.font_pair = word_at(q + 2);
        s.screen_font_ptr = clamp_to_image(q + 4);
        p = q + 4 + s.font_set_size;
        if (low_byte(s.font_pair) != high_byte(s.font_pair)) p += s.font_set_size;
    }
    s.data_ptr = clamp_to_image(p);
}

}  // namespace viewer
