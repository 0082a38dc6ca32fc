#include "reader/row_blocks_read.h"

#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

#include "record/extension.h"
#include "record/row_layout.h"
#include "writer/bytes.h"
#include "writer/layout.h"
#include "writer/row_block_parts.h"
#include "writer/row_blocks.h"

namespace reader {

u32 get32(std::span<const u8> file, std::size_t at) { return writer::get16(file, at) | u32{writer::get16(file, at + 2)} << 16; }

RowBlockInfo block_fields(std::span<const u8> file) {
    viewer::ScreenHeader h;
    std::memcpy(&h, file.data() + writer::HEADER_FILE_OFFSET, sizeof h);
    RowBlockInfo b;
    b.streamed = (h.ext_flags & viewer::EXT_STREAMED) != 0;
    b.stamp = h.block_stamp;
    b.cache_offset = h.cache_offset;
    b.buffer_offset = h.buffer_offset;
    b.first_screen_offset = h.first_screen_offset;
    return b;
}

std::vector<u8> decoded_block(std::span<const u8> codes, std::size_t size) {
    try {
        return writer::decompress_block(codes, size);
    } catch (const std::invalid_argument&) {
        if (codes.empty() || codes.back() != 0) throw;
        return writer::decompress_block(codes.first(codes.size() - 1), size);
    }
}

namespace {

// The cache holds the display's rows behind the screen, the kept first
// screen as many behind the cache where there is one, the buffer follows:
// what the writer stores, and what the viewer trusts.
void check_work_area(const ScreenFileInfo& info, const RowBlockInfo& b) {
    const u32 cache = viewer::work_area_needed(info.screen_type, info.row_bytes, info.rows);
    const u32 screen_size = 2u * info.row_bytes * info.rows;
    const u32 first = b.first_screen_offset ? cache + screen_size : 0;
    const u32 buffer = cache + screen_size + (first ? screen_size : 0);
    if (b.cache_offset != cache || b.buffer_offset != buffer || buffer > viewer::WORK_AREA_SIZE)
        throw ScreenFileError(fmt::format("its block cache at {:X}h and buffer at {:X}h are not where its screen puts "
                                          "them ({:X}h, {:X}h)",
                                          b.cache_offset, b.buffer_offset, cache, buffer));
    if (b.first_screen_offset != first)
        throw ScreenFileError(fmt::format("its first screen is kept at {:X}h, where its screen puts it at {:X}h",
                                          b.first_screen_offset, first));
}

void read_index(std::span<const u8> file, const ScreenFileInfo& info, RowBlockInfo& b) {
    const std::size_t rows_left = info.stored_rows() - info.rows;
    const std::size_t count = (rows_left + info.rows - 1) / info.rows + 2;
    const std::size_t at = writer::SEGMENT_FILE_OFFSET + std::size_t{info.index_offset};
    if (at > file.size() || (file.size() - at) / viewer::BLOCK_INDEX_ENTRY < count)
        throw ScreenFileError("its block index runs past the end of the file");
    for (std::size_t k = 0; k < count; ++k) b.offsets.push_back(get32(file, at + k * viewer::BLOCK_INDEX_ENTRY));
    if (b.offsets[0] != info.data_offset)
        throw ScreenFileError(fmt::format("its block index puts the first screen at {:X}h, where its data begins at {:X}h",
                                          b.offsets[0], info.data_offset));
    const std::size_t room = viewer::WORK_AREA_SIZE - b.buffer_offset;
    for (std::size_t k = 1; k + 1 < count; ++k) {
        const u32 from = b.offsets[k], to = b.offsets[k + 1];
        if (to < from || to - from < viewer::BLOCK_STAMP_SIZE || (to - from) % 2 || to - from > room)
            throw ScreenFileError(fmt::format("its block index gives block {} {} bytes: a block has an even number, "
                                              "from {} to {}",
                                              k, static_cast<long long>(to) - from, viewer::BLOCK_STAMP_SIZE, room));
    }
    if (b.offsets[1] < info.data_end() || b.offsets.back() > file.size())
        throw ScreenFileError("its row blocks lie outside the file or over its first screen");
}

// Cell pairs back to the stored order of a text row: characters, then
// attributes.
void append_rows(const std::vector<u8>& cells, u16 row_bytes, std::vector<u8>& rows_data) {
    for (std::size_t row = 0; row < cells.size() / (2u * row_bytes); ++row) {
        const std::size_t at = row * 2u * row_bytes;
        for (std::size_t c = 0; c < row_bytes; ++c) rows_data.push_back(cells[at + 2 * c]);
        for (std::size_t c = 0; c < row_bytes; ++c) rows_data.push_back(cells[at + 2 * c + 1]);
    }
}

void read_blocks(std::span<const u8> file, ScreenFileInfo& info, const RowBlockInfo& b) {
    writer::RowBlocks stored;
    const std::size_t row_length = 2u * info.row_bytes;
    for (std::size_t k = 1; k + 1 < b.offsets.size(); ++k) {
        const std::span<const u8> block = file.subspan(b.offsets[k], b.offsets[k + 1] - b.offsets[k]);
        if (get32(block, 0) != b.stamp)
            throw ScreenFileError(fmt::format("its row block {} does not begin with the file's stamp", k));
        const std::size_t rows = std::min<std::size_t>(info.rows, info.stored_rows() - k * info.rows);
        try {
            append_rows(decoded_block(block.subspan(viewer::BLOCK_STAMP_SIZE), rows * row_length), info.row_bytes,
                        info.rows_data);
        } catch (const std::invalid_argument& e) {
            throw ScreenFileError(fmt::format("its row block {} does not decode: {}", k, e.what()));
        }
        stored.blocks.emplace_back(block.begin(), block.end());
    }
    const std::size_t index_at = writer::SEGMENT_FILE_OFFSET + std::size_t{info.index_offset};
    const std::span<const u8> index = file.subspan(index_at, b.offsets.size() * viewer::BLOCK_INDEX_ENTRY);
    if (stamp_blocks(index, stored) != b.stamp)
        throw ScreenFileError("its stamp is not the one that its block index and blocks give");
}

}  // namespace

void read_row_blocks(std::span<const u8> file, ScreenFileInfo& info) {
    if (info.screen_type != viewer::SCREEN_TEXT) throw ScreenFileError("it has row blocks, which only text has");
    RowBlockInfo b = block_fields(file);
    check_work_area(info, b);
    read_index(file, info, b);
    read_blocks(file, info, b);
    info.row_blocks = std::move(b);
}

}  // namespace reader
