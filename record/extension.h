#pragma once
// vitrine's own abilities, switched on by fields in the header's unused
// bytes (writer/extended_layout.md): screens taller than the display, which
// scroll, bright backgrounds instead of blinking, and animations that play
// before their last frame. A file without the
// signature is shown exactly as the layout's other files are.

#include "record/screen_header.h"

namespace viewer {

constexpr u8 EXT_SIGNATURE_0 = 'V';
constexpr u8 EXT_SIGNATURE_1 = 'X';
constexpr u8 EXT_VERSION = 1;
constexpr u8 EXT_ICE = 0x01;          // ext_flags: attribute bit 7 brightens the background
constexpr u8 EXT_BLOCKS = 0x02;       // the rows after the first screen are in row blocks
constexpr u8 EXT_STREAMED = 0x04;     // the blocks lie past the load image, read through DOS
constexpr u8 EXT_PLAYS = 0x08;        // the first screen is the last frame of a stream that plays first
constexpr u8 EXT_KNOWN_FLAGS = EXT_ICE | EXT_BLOCKS | EXT_STREAMED | EXT_PLAYS;
constexpr u16 ROW_INDEX_ENTRY = 4;    // a 32-bit segment offset for each row
constexpr u16 BLOCK_INDEX_ENTRY = 4;  // a 32-bit file offset for each row block
constexpr u16 BLOCK_STAMP_SIZE = 4;   // the stamp that begins every stored block
// A played stream's block: at most this many bytes of steps, their size in
// a word after the stamp.
constexpr u16 STREAM_BLOCK_SIZE = 16384;
constexpr u16 STREAM_SIZE_WORD = 2;
// module_paragraph lies among the fields that the file fills, before the
// viewer's working fields.
static_assert(__builtin_offsetof(ScreenHeader, module_paragraph) + sizeof(u16) <=
              __builtin_offsetof(ScreenHeader, top_row));

constexpr bool has_extension(const ScreenHeader& h) {
    return h.ext_signature[0] == EXT_SIGNATURE_0 && h.ext_signature[1] == EXT_SIGNATURE_1 &&
           h.ext_version == EXT_VERSION;
}

// The rows of the stored piece: more than the header's rows (the height of
// the display) when it scrolls.
constexpr u16 stored_rows(const ScreenHeader& h) {
    return has_extension(h) && h.piece_rows > h.rows ? h.piece_rows : h.rows;
}

inline bool is_extended() { return has_extension(header()); }
inline bool is_tall() { return stored_rows(header()) > header().rows; }
inline bool has_row_blocks() { return is_extended() && (header().ext_flags & EXT_BLOCKS) != 0; }
inline bool plays() { return is_extended() && (header().ext_flags & EXT_PLAYS) != 0; }
inline bool wants_ice() { return is_extended() && (header().ext_flags & EXT_ICE) != 0; }

}  // namespace viewer
