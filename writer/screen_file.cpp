#include "writer/screen_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "record/extension.h"
#include "record/row_layout.h"
#include "record/run_code.h"
#include "writer/bytes.h"
#include "writer/compressor.h"
#include "writer/played_stream.h"
#include "writer/row_block_parts.h"
#include "writer/sauce_tail.h"
#include "writer/viewer_region.h"

namespace writer {
namespace {

constexpr u8 RUN_OF_ONE = viewer::run_code(1);

[[noreturn]] void refuse(const std::string& message) { throw std::invalid_argument(message); }

void check_extension(const StoredScreen& s) {
    if (!s.extension) return;
    const Extension& e = *s.extension;
    if (e.piece_rows != 0 && e.piece_rows < s.rows)
        refuse(fmt::format("a piece of {} rows is shorter than its display of {}", e.piece_rows, s.rows));
    if (s.stored_rows() > s.rows && s.screen_type != viewer::SCREEN_TEXT) refuse("only text scrolls");
}

void check_rows(const StoredScreen& s) {
    if (s.rows == 0 || s.row_bytes == 0) refuse("a screen needs at least one row of at least one byte");
    check_extension(s);
    const std::size_t length = viewer::decoded_row_length(s.screen_type, s.row_bytes);
    const std::size_t expected = s.stored_rows() * length;
    if (s.rows_data.size() != expected)
        refuse(fmt::format("screen data is {} bytes; {} rows of {} bytes need {}", s.rows_data.size(),
                           s.stored_rows(), length, expected));
    const std::size_t needed = viewer::work_area_needed(s.screen_type, s.row_bytes, s.rows);
    if (needed > viewer::WORK_AREA_SIZE)
        refuse(fmt::format("screen needs {} bytes of the viewer's {}-byte work area", needed, viewer::WORK_AREA_SIZE));
}

void check_font_set(const std::vector<u8>& set, int number, u8 height) {
    if (set.size() != 256u * height)
        refuse(fmt::format("font set {} is {} bytes; height {} needs {}", number, set.size(), height, 256 * height));
}

void check_block(const FontPaletteBlock& block) {
    // The viewer loads a palette image from the block whatever its length
    // word says: without one, the bytes behind it would become the colours.
    if (!block.palette)
        refuse("a font/palette block without a palette: the viewer would take its colours from the bytes that follow");
    if (!block.fonts) return;
    const FontSets& fonts = *block.fonts;
    if (fonts.height == 0 || fonts.height > viewer::MAX_FONT_HEIGHT)
        refuse(fmt::format("font height {} is outside 1-{}", fonts.height, viewer::MAX_FONT_HEIGHT));
    check_font_set(fonts.set0, 0, fonts.height);
    if (fonts.set1) check_font_set(*fonts.set1, 1, fonts.height);
}

// Without a block the data starts where the block would; data beginning with
// the marker's bytes 00h AAh would be taken for one. A run of one 00h
// decodes the same.
void keep_clear_of_block_marker(CompressedData& data) {
    if (data.bytes.size() < 2 || data.bytes[0] != low_byte(viewer::BLOCK_MARKER) ||
        data.bytes[1] != high_byte(viewer::BLOCK_MARKER))
        return;
    data.bytes.insert(data.bytes.begin(), RUN_OF_ONE);
    --data.literals;
    ++data.runs;
    for (std::size_t row = 1; row < data.row_starts.size(); ++row) ++data.row_starts[row];
}

std::size_t paragraph_end(std::size_t file_offset) {
    return SEGMENT_FILE_OFFSET + (file_offset - SEGMENT_FILE_OFFSET + 15) / 16 * 16;
}

// The data of a plain file lies within the viewer's 64 KB; an extended file,
// read with segment arithmetic, is bounded by what DOS can load beside the
// viewer.
void check_data_end(const StoredScreen& screen, std::size_t data_end) {
    if (!screen.extension && data_end > SEGMENT_END_FILE_OFFSET)
        refuse(fmt::format("screen data would end at byte {}; the viewer reads at most {}", data_end,
                           SEGMENT_END_FILE_OFFSET));
}

void check_file_size(std::size_t size) {
    if (size > MAX_SCREEN_FILE)
        refuse(fmt::format("the screen file would be {} KB; DOS loads a screen file whole, and one of at most {} KB "
                           "leaves room for the viewer in 640 KB",
                           (size + 1023) / 1024, MAX_SCREEN_FILE / 1024));
}

// One 32-bit segment offset for each row's first code.
std::vector<u8> row_index(const CompressedData& data, std::size_t data_offset) {
    std::vector<u8> index;
    for (std::size_t start : data.row_starts) {
        const u32 at = static_cast<u32>(data_offset - SEGMENT_FILE_OFFSET + start);
        for (int shift = 0; shift < 32; shift += 8) index.push_back(static_cast<u8>(at >> shift));
    }
    return index;
}

// The first screen alone, for a file whose further rows are in blocks.
CompressedData first_screen_data(const StoredScreen& s) {
    const std::size_t length = viewer::decoded_row_length(s.screen_type, s.row_bytes);
    CompressedData data;
    for (std::size_t row = 0; row < s.rows; ++row) {
        data.row_starts.push_back(data.bytes.size());
        compress_row(std::span<const u8>(s.rows_data).subspan(row * length, length), data);
    }
    return data;
}

bool is_tall_text(const StoredScreen& s) { return s.stored_rows() > s.rows && s.screen_type == viewer::SCREEN_TEXT; }

// The viewer decodes a block from its buffer, which runs from behind the
// screen and the block cache to the end of its work area.
void check_block_room(std::size_t largest, u16 buffer_offset) {
    const std::size_t room = viewer::WORK_AREA_SIZE - std::min<std::size_t>(buffer_offset, viewer::WORK_AREA_SIZE);
    if (largest > room)
        refuse(fmt::format("a row block of {} bytes does not fit the {} bytes of the viewer's work area left beside the "
                           "screen and its block cache",
                           largest, room));
}

struct Assembled {
    std::vector<u8> file;
    u16 pages = 0;
};

// The parts up to the data, in order.
// `loaded`: where the load image ends.
Assembled file_head(const StoredScreen& screen, std::size_t loaded, std::size_t size, const std::vector<u8>& block,
                    const ExtensionPlaces& places) {
    Assembled a;
    a.pages = static_cast<u16>(page_count(loaded));
    a.file.reserve(size);
    append(a.file, mz_header(a.pages));
    append(a.file, image_banner());
    append(a.file, viewer_region(a.pages));
    append(a.file, screen_header_bytes(screen, places));
    append(a.file, block);
    return a;
}

// The first screen in the format's rows, the block index, the module, then
// the blocks; the load image ends after the blocks, or after the module when
// the blocks stream (writer/extended_layout.md). `places` has the WorkArea's
// offsets and the kind of blocks.
std::vector<u8> blocked_file(const StoredScreen& screen, const std::vector<u8>& block, RowBlocks blocks,
                             ExtensionPlaces places) {
    CompressedData data = first_screen_data(screen);
    if (!screen.block) keep_clear_of_block_marker(data);
    const std::size_t data_offset = BLOCK_FILE_OFFSET + block.size();
    const std::size_t index_offset = paragraph_end(data_offset + data.bytes.size());
    const std::size_t index_size = std::size_t{viewer::BLOCK_INDEX_ENTRY} * (blocks.blocks.size() + 2);
    places.module_paragraph = module_paragraph(index_offset + index_size - SEGMENT_FILE_OFFSET);
    const bool plays = screen.extension && screen.extension->play;
    const std::vector<u8> module =
        plays ? viewer_module_that_plays() : std::vector<u8>(viewer_module().begin(), viewer_module().end());
    const std::size_t module_end = SEGMENT_FILE_OFFSET + std::size_t{places.module_paragraph} * 16 + module.size();
    const std::vector<u8> index = block_index(data_offset, module_end, blocks);
    places.block_stamp = stamp_blocks(index, blocks);
    places.index_offset = static_cast<u32>(index_offset - SEGMENT_FILE_OFFSET);
    const bool streamed = module_end + blocks.total > MAX_IMAGE_WITH_BLOCKS;
    if (streamed) places.flags |= viewer::EXT_STREAMED;

    const std::size_t blocks_end = module_end + blocks.total;
    std::size_t loaded = streamed ? module_end : blocks_end;
    // The last byte of a load image of whole pages is left unloaded: a block's
    // byte must not be that one. The module's last byte is padding.
    if (!streamed && loaded % viewer::MZ_PAGE_SIZE == 0) ++loaded;
    Assembled a = file_head(screen, loaded, std::max(loaded, blocks_end), block, places);
    append(a.file, data.bytes);
    a.file.resize(index_offset, 0);
    append(a.file, index);
    a.file.resize(module_end - module.size(), 0);
    append(a.file, module);
    for (const std::vector<u8>& b : blocks.blocks) append(a.file, b);
    a.file.resize(std::max(loaded, blocks_end), 0);
    append_sauce_tail(a.file, std::max(std::size_t{a.pages} * viewer::MZ_PAGE_SIZE, a.file.size()), screen.sauce);
    return a.file;
}

std::vector<u8> row_block_file(const StoredScreen& screen, const std::vector<u8>& block) {
    RowBlocks blocks = code_row_blocks(screen);
    ExtensionPlaces places;
    places.flags = viewer::EXT_BLOCKS;
    places.cache_offset = static_cast<u16>(viewer::work_area_needed(screen.screen_type, screen.row_bytes, screen.rows));
    const u16 screen_size = static_cast<u16>(2u * screen.row_bytes * screen.rows);
    places.buffer_offset = static_cast<u16>(places.cache_offset + screen_size);
    // The first screen's rows kept behind the cache, where the largest block
    // still fits the buffer after them: a window inside the first screen is
    // then a move.
    if (blocks.largest + places.buffer_offset + screen_size <= viewer::WORK_AREA_SIZE) {
        places.first_screen_offset = places.buffer_offset;
        places.buffer_offset = static_cast<u16>(places.buffer_offset + screen_size);
    }
    check_block_room(blocks.largest, places.buffer_offset);
    return blocked_file(screen, block, std::move(blocks), places);
}

// The last frame as the first screen, the stream's blocks behind it as row
// blocks lie; the cache holds a decoded block, the buffer a stored one.
std::vector<u8> played_file(const StoredScreen& screen, const std::vector<u8>& block) {
    const PlayedStream& stream = *screen.extension->play;
    if (screen.screen_type != viewer::SCREEN_TEXT) refuse("only text plays");
    if (screen.stored_rows() != screen.rows) refuse("a played screen does not scroll");
    check_played_stream(stream, screen.columns, screen.rows);
    ExtensionPlaces places;
    places.flags = viewer::EXT_PLAYS;
    places.cache_offset = static_cast<u16>(viewer::work_area_needed(screen.screen_type, screen.row_bytes, screen.rows));
    places.buffer_offset = static_cast<u16>(places.cache_offset + viewer::STREAM_BLOCK_SIZE);
    if (places.buffer_offset >= viewer::WORK_AREA_SIZE) refuse("the screen leaves no room for a played stream's blocks");
    return blocked_file(screen, block, stream_blocks(stream, viewer::WORK_AREA_SIZE - places.buffer_offset), places);
}

}  // namespace

std::vector<u8> build_screen_file(const StoredScreen& screen) {
    check_rows(screen);
    std::vector<u8> block;
    if (screen.block) {
        check_block(*screen.block);
        block = font_palette_block(*screen.block);
    }
    if (screen.extension && screen.extension->play) return played_file(screen, block);
    if (is_tall_text(screen) && screen.extension->row_blocks) return row_block_file(screen, block);
    CompressedData data = compress_screen_data(screen);
    if (!screen.block) keep_clear_of_block_marker(data);
    const std::size_t data_offset = BLOCK_FILE_OFFSET + block.size();
    const std::size_t data_end = data_offset + data.bytes.size();
    check_data_end(screen, data_end);

    // A piece that scrolls has its row index behind the data.
    std::vector<u8> index;
    std::size_t index_offset = 0;
    if (screen.stored_rows() > screen.rows) {
        index = row_index(data, data_offset);
        index_offset = paragraph_end(data_end);
    }
    const std::size_t parts_end = index.empty() ? data_end : index_offset + index.size();

    // The viewer's code for tall pieces and iCE screens follows in a segment
    // of its own, in those files alone.
    ExtensionPlaces places;
    places.module_paragraph = screen.needs_viewer_module() ? module_paragraph(parts_end - SEGMENT_FILE_OFFSET) : 0;
    places.index_offset = static_cast<u32>(index_offset ? index_offset - SEGMENT_FILE_OFFSET : 0);
    const u16 module = places.module_paragraph;
    std::size_t size = module ? SEGMENT_FILE_OFFSET + std::size_t{module} * 16 + viewer_module().size() : parts_end;
    // With 511 bytes in its last page, DOS leaves the last byte of a file of
    // whole pages unloaded: such a file gets one byte more.
    if (size % viewer::MZ_PAGE_SIZE == 0) ++size;
    if (is_tall_text(screen) && size > MAX_SCREEN_FILE) return row_block_file(screen, block);
    if (screen.extension) check_file_size(size);
    Assembled a = file_head(screen, size, size, block, places);
    std::vector<u8>& file = a.file;
    append(file, data.bytes);
    if (!index.empty()) {
        file.resize(index_offset, 0);
        append(file, index);
    }
    if (module) {
        file.resize(SEGMENT_FILE_OFFSET + std::size_t{module} * 16, 0);
        append(file, viewer_module());
    }
    file.resize(size, 0);
    append_sauce_tail(file, std::size_t{a.pages} * viewer::MZ_PAGE_SIZE, screen.sauce);
    return file;
}

}  // namespace writer
