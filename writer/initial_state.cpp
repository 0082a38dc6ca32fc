#include "writer/initial_state.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "record/bios_data.h"
#include "writer/bytes.h"

namespace writer {
namespace {

static_assert(std::endian::native == std::endian::little, "the record is stored little-endian");

// Copies a text without its terminating zero into a field of exactly its size.
template <std::size_t N, std::size_t M> void put_text(u8 (&field)[N], const char (&text)[M]) {
    static_assert(M - 1 == N, "text and field differ in length");
    std::memcpy(field, text, N);
}

template <std::size_t N> void put_table(u8 (&field)[N], const std::array<u8, N>& table) {
    std::memcpy(field, table.data(), N);
}

// Word tables go in after the copy: a packed u16 array cannot be bound.
template <std::size_t N> void put_words(StateBytes& bytes, std::size_t offset, const std::array<u16, N>& table) {
    for (std::size_t i = 0; i < N; ++i) put16(bytes, offset + 2 * i, table[i]);
}

static_assert(sizeof(viewer::ViewerState::font_plane_open) == 10);
static_assert(sizeof(viewer::ViewerState::font_plane_close_colour) == 10);
static_assert(sizeof(viewer::ViewerState::font_plane_close_mono) == 10);

// Index of an extended key's scan code - 3Bh; 0 where a key has no letter.
constexpr std::array<u8, 23> EXT_KEY_LETTERS = {
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0, 0,
    'H', 'U', 'P', 0, 'L', 0, 'R', 0, 'E', 'D', 'N'};

// CRTC R0-R15 for the Hercules 720 x 348 graphics display.
constexpr std::array<u8, 16> HERCULES_CRTC_TABLE = {
    0x35, 0x2D, 0x2E, 0x07, 0x5B, 0x02, 0x57, 0x57,
    0x02, 0x03, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF};

// Register index in the low byte, value in the high byte.
constexpr std::array<u16, 5> FONT_PLANE_OPEN = {0x0402, 0x0704, 0x0005, 0x0406, 0x0204};
constexpr std::array<u16, 5> FONT_PLANE_CLOSE_COLOUR = {0x0302, 0x0304, 0x1005, 0x0E06, 0x0004};
constexpr std::array<u16, 5> FONT_PLANE_CLOSE_MONO = {0x0302, 0x0304, 0x1005, 0x0A06, 0x0004};

}  // namespace

StateBytes initial_state(u16 image_pages) {
    viewer::ViewerState s;
    std::memset(&s, 0, sizeof s);
    s.image_pages = image_pages;
    s.cur_rows = 25;
    s.video_seg = viewer::COLOUR_SEGMENT;
    s.tool_mode = 0xFF;
    s.entry_palette7 = 7;
    s.retrace_mask = viewer::DISPLAY_RETRACE;
    s.timer_ticks = 1;
    s.digit_weight = 1;
    put_text(s.digit_slots, "TICK");

    put_table(s.ext_key_letters, EXT_KEY_LETTERS);
    put_table(s.hercules_crtc_table, HERCULES_CRTC_TABLE);
    put_text(s.vbe_signature, "VESA");

    put_text(s.msg_timer_range, "\rTimer value out of range (1-3600).$");
    put_text(s.msg_requires, "Screen requires $");
    put_text(s.size_template, "xxxxxx $");
    put_text(s.msg_colour, "color $");
    put_text(s.msg_monochrome, "monochrome $");
    put_text(s.msg_resolution, "resolution (BIOS mode $");
    put_text(s.mode_digits, "00h)\r\n$");
    put_text(s.msg_mono_adapter, "a Monochrome Graphics Adapter.$");
    put_text(s.msg_colour_adapter, "a Color Graphics Adapter.$");
    put_text(s.msg_no_memory, "\rNot enough memory.$");

    StateBytes bytes;
    std::memcpy(bytes.data(), &s, sizeof s);
    put_words(bytes, offsetof(viewer::ViewerState, font_plane_open), FONT_PLANE_OPEN);
    put_words(bytes, offsetof(viewer::ViewerState, font_plane_close_colour), FONT_PLANE_CLOSE_COLOUR);
    put_words(bytes, offsetof(viewer::ViewerState, font_plane_close_mono), FONT_PLANE_CLOSE_MONO);
    return bytes;
}

}  // namespace writer
