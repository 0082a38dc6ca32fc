#pragma once
// The stored screen's description, at a fixed offset of the viewer's segment.

#include "platform/platform.h"

namespace viewer {

constexpr u16 HEADER_OFFSET = 0x0FC0;
constexpr u16 BLOCK_OFFSET = 0x1040;     // FontPaletteBlock, or the compressed data
constexpr u16 BLOCK_MARKER = 0xAA00;

constexpr u8 SCREEN_CGA = 0x11;
constexpr u8 SCREEN_HERCULES = 0x22;
constexpr u8 SCREEN_TEXT = 0x33;

// Bytes of capture_area as the capture tool fills them.
constexpr u8 CAPTURE_LAST_COLUMN = 3;
constexpr u8 CAPTURE_LAST_ROW = 5;
constexpr u8 CAPTURE_AREA_MARK = 7;  // holds 02h

struct [[gnu::packed]] ScreenHeader {
    u8 ident[10];
    u8 screen_type;
    u8 screen_mode;
    u8 colour_select;
    u8 unused_0d[16];
    u16 columns;
    u16 rows;
    u8 capture_area[8];  // never read; the capture tool writes the screen's last column and row into it
    u16 row_bytes;
    u8 is_colour;
    u16 mode_call;
    u16 data_file_offset;  // never read; the file offset of the byte after the header
    u8 unused_30;
    u16 vesa_mode;

    // vitrine's own fields (writer/extended_layout.md); zero in every other
    // file of the layout.
    u8 ext_signature[2];
    u8 ext_version;
    u8 ext_flags;
    u16 piece_rows;
    u32 index_offset;
    // The paragraph, from the viewer's segment, of the 8086 viewer's code
    // that only tall pieces and iCE screens need, which the writer puts after
    // their data; 0 without it. The C++ core does not read it.
    u16 module_paragraph;
    // With row blocks: the first bytes of every stored block, and where the
    // block cache, the kept first screen (0 where it does not fit) and the
    // block buffer lie in the WorkArea.
    u32 block_stamp;
    u16 cache_offset;
    u16 buffer_offset;
    u16 first_screen_offset;
    // A played file: the stream's pace in characters a second, its length
    // in characters, and the attribute of the blank screen it starts from.
    u16 play_rate;
    u32 play_length;
    u8 play_blank;
    // The viewer's working fields while it runs, zero in the file.
    u16 top_row;
    u8 entry_blink;
    u16 cached_block;       // the row block in the cache, 0 for none
    u8 first_screen_kept;   // 1 once the first screen's rows are at first_screen_offset
    u8 run_reserved[42];
};

static_assert(sizeof(ScreenHeader) == 128);
static_assert(__builtin_offsetof(ScreenHeader, screen_type) == 0x0A);
static_assert(__builtin_offsetof(ScreenHeader, screen_mode) == 0x0B);
static_assert(__builtin_offsetof(ScreenHeader, colour_select) == 0x0C);
static_assert(__builtin_offsetof(ScreenHeader, columns) == 0x1D);
static_assert(__builtin_offsetof(ScreenHeader, rows) == 0x1F);
static_assert(__builtin_offsetof(ScreenHeader, capture_area) == 0x21);
static_assert(__builtin_offsetof(ScreenHeader, row_bytes) == 0x29);
static_assert(__builtin_offsetof(ScreenHeader, is_colour) == 0x2B);
static_assert(__builtin_offsetof(ScreenHeader, mode_call) == 0x2C);
static_assert(__builtin_offsetof(ScreenHeader, data_file_offset) == 0x2E);
static_assert(__builtin_offsetof(ScreenHeader, vesa_mode) == 0x31);
static_assert(__builtin_offsetof(ScreenHeader, ext_signature) == 0x33);
static_assert(__builtin_offsetof(ScreenHeader, ext_flags) == 0x36);
static_assert(__builtin_offsetof(ScreenHeader, piece_rows) == 0x37);
static_assert(__builtin_offsetof(ScreenHeader, index_offset) == 0x39);
static_assert(__builtin_offsetof(ScreenHeader, module_paragraph) == 0x3D);
static_assert(__builtin_offsetof(ScreenHeader, block_stamp) == 0x3F);
static_assert(__builtin_offsetof(ScreenHeader, cache_offset) == 0x43);
static_assert(__builtin_offsetof(ScreenHeader, buffer_offset) == 0x45);
static_assert(__builtin_offsetof(ScreenHeader, first_screen_offset) == 0x47);
static_assert(__builtin_offsetof(ScreenHeader, play_rate) == 0x49);
static_assert(__builtin_offsetof(ScreenHeader, play_length) == 0x4B);
static_assert(__builtin_offsetof(ScreenHeader, play_blank) == 0x4F);
static_assert(__builtin_offsetof(ScreenHeader, top_row) == 0x50);
static_assert(__builtin_offsetof(ScreenHeader, entry_blink) == 0x52);
static_assert(__builtin_offsetof(ScreenHeader, cached_block) == 0x53);
static_assert(__builtin_offsetof(ScreenHeader, first_screen_kept) == 0x55);
static_assert(HEADER_OFFSET + sizeof(ScreenHeader) == BLOCK_OFFSET);

inline ScreenHeader& header() { return platform::at_viewer_offset<ScreenHeader>(HEADER_OFFSET); }

}  // namespace viewer
