#pragma once
// Reads a screen file of the viewer's layout back: header fields, the
// FontPaletteBlock, the rows decoded within the file and the viewer's 64 KB
// segment, and which of vitrine's viewers it carries.

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/types.h"
#include "writer/stored_screen.h"

namespace reader {

// A file that is not a screen file, with one line that names the problem.
class ScreenFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BlockInfo {
    u16 palette_length = 0;
    u16 font_set_size = 0;  // 256 x font height; 0 without a font
    int font_sets = 0;
    std::vector<u8> palette;  // the palette part, palette_length bytes
    std::vector<u8> fonts;    // the font sets, font_sets x font_set_size bytes
};

// vitrine's viewers: this build's 8086 viewer in the viewer region, with
// its module after the data of tall pieces and iCE screens; or the 386
// viewer of earlier builds, whose stub far-jumps to its code after the data.
enum class ViewerKind { i8086, i386 };

struct ViewerCode {
    ViewerKind kind = ViewerKind::i8086;
    // The code after the data: the 386 code, or the 8086 module (paragraph
    // 0 without one). The paragraph counts from the viewer's segment.
    u16 paragraph = 0;
    std::size_t offset = 0;  // file offset of its first byte
    std::size_t size = 0;    // up to the end of the file or of its pages before a kept SAUCE; 0 when it begins there or beyond
};

// The row blocks of a tall piece, or the blocks of a played stream
// (writer/extended_layout.md).
struct RowBlockInfo {
    bool streamed = false;  // past the load image, read through DOS
    u32 stamp = 0;
    u16 cache_offset = 0;
    u16 buffer_offset = 0;
    u16 first_screen_offset = 0;  // 0 without a kept first screen
    // File offsets: the first screen's data, blocks 1 to n, the end of the last.
    std::vector<u32> offsets;

    std::size_t blocks() const { return offsets.size() - 2; }
    std::size_t end() const { return offsets.back(); }
};

struct ScreenFileInfo {
    std::size_t file_size = 0;
    u16 mz_pages = 0;
    u16 image_pages = 0;

    u8 screen_type = 0;
    u8 screen_mode = 0;
    u8 colour_select = 0;
    u16 columns = 0;
    u16 rows = 0;
    u16 row_bytes = 0;
    u8 is_colour = 0;
    u16 mode_call = 0;
    u16 vesa_mode = 0;

    // vitrine's own fields (writer/extended_layout.md), when the file has them.
    std::optional<writer::Extension> extension;
    u32 index_offset = 0;  // segment offset of the row or block index; 0 without one
    std::optional<RowBlockInfo> row_blocks;  // also a played stream's blocks

    std::optional<BlockInfo> block;
    std::size_t data_offset = 0;  // file offset of the first code
    std::size_t compressed_size = 0;
    std::size_t literals = 0;
    std::size_t runs = 0;
    // Each row cut to its decoded length, in stored order (text: characters,
    // then attributes): all stored_rows() of them.
    std::vector<u8> rows_data;
    // None when the viewer is none of vitrine's: files of other writers keep
    // their code below the ScreenHeader and the data to the end of the file.
    std::optional<ViewerCode> code;
    // The art's SAUCE record with its comment block, kept past the load
    // image; empty without one.
    std::vector<u8> sauce;

    u8 font_height() const { return block ? high_byte(block->font_set_size) : 0; }
    u16 stored_rows() const { return extension && extension->piece_rows > rows ? extension->piece_rows : rows; }
    std::size_t data_end() const { return data_offset + compressed_size; }
    // Rows in the format's own run-length data: with row blocks, the first screen.
    u16 run_length_rows() const { return extension && extension->row_blocks ? rows : stored_rows(); }
    bool data_ends_before_code() const { return code && (code->paragraph == 0 || data_end() <= code->offset); }
};

// Whether the file begins as every screen file does, with an MZ executable's
// signature; other bytes are no screen file at all.
bool is_mz_executable(std::span<const u8> file);

// Runs make a few bytes decode to many: what a file decodes to is capped
// above the tallest piece of the widest text any adapter shows (65535 rows of
// 132 columns, 17 MB).
constexpr std::size_t MOST_DECODED_BYTES = std::size_t{32} << 20;

// Throws ScreenFileError.
ScreenFileInfo read_screen_file(std::span<const u8> file);

// Whether the file's header says that it plays a stream before its screen
// shows, without reading the rest of it.
bool plays_stream(std::span<const u8> file);

// The screen that the file stores, to be written again: the header fields,
// the rows, the block's fonts, and its palette when the palette part holds a
// whole palette image (a shorter part is not one: the viewer would read the
// font words as colours).
writer::StoredScreen stored_screen(const ScreenFileInfo& info);

}  // namespace reader
