#include "reader/played_stream_read.h"

#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

#include "reader/row_blocks_read.h"
#include "record/extension.h"
#include "record/row_layout.h"
#include "writer/bytes.h"
#include "writer/layout.h"
#include "writer/played_stream.h"

namespace reader {
namespace {

// The decoded block behind the screen, the stored one behind it: what the
// writer stores and what the viewer trusts.
void check_work_area(const ScreenFileInfo& info, const RowBlockInfo& b) {
    const u32 cache = viewer::work_area_needed(info.screen_type, info.row_bytes, info.rows);
    const u32 buffer = cache + viewer::STREAM_BLOCK_SIZE;
    if (b.cache_offset != cache || b.buffer_offset != buffer || buffer >= viewer::WORK_AREA_SIZE ||
        b.first_screen_offset != 0)
        throw ScreenFileError(fmt::format("its stream's cache at {:X}h and buffer at {:X}h are not where its screen puts "
                                          "them ({:X}h, {:X}h)",
                                          b.cache_offset, b.buffer_offset, cache, buffer));
}

// Block k's stored bytes, as the index gives them.
std::span<const u8> stored_block(std::span<const u8> file, const RowBlockInfo& b, std::size_t k) {
    const u32 from = b.offsets[k], to = b.offsets[k + 1];
    const std::size_t room = viewer::WORK_AREA_SIZE - b.buffer_offset;
    if (to < from || to - from < viewer::BLOCK_STAMP_SIZE + viewer::STREAM_SIZE_WORD || (to - from) % 2 ||
        to - from > room)
        throw ScreenFileError(fmt::format("its block index gives block {} {} bytes: a block has an even number, "
                                          "from {} to {}",
                                          k, static_cast<long long>(to) - from,
                                          viewer::BLOCK_STAMP_SIZE + viewer::STREAM_SIZE_WORD, room));
    if (from < b.offsets[k - 1] || to > file.size())
        throw ScreenFileError(fmt::format("its stream block {} lies outside the file or over what comes before it", k));
    const std::span<const u8> block = file.subspan(from, to - from);
    if (get32(block, 0) != b.stamp)
        throw ScreenFileError(fmt::format("its stream block {} does not begin with the file's stamp", k));
    return block;
}

std::vector<u8> block_steps(std::span<const u8> block, std::size_t k) {
    const u16 size = writer::get16(block, viewer::BLOCK_STAMP_SIZE);
    if (size == 0 || size > viewer::STREAM_BLOCK_SIZE)
        throw ScreenFileError(fmt::format("its stream block {} says it holds {} bytes of steps, not 1 to {}", k, size,
                                          viewer::STREAM_BLOCK_SIZE));
    try {
        return decoded_block(block.subspan(viewer::BLOCK_STAMP_SIZE + viewer::STREAM_SIZE_WORD), size);
    } catch (const std::invalid_argument& e) {
        throw ScreenFileError(fmt::format("its stream block {} does not decode: {}", k, e.what()));
    }
}

// Entries from the index until the block that ends the stream.
void read_blocks(std::span<const u8> file, ScreenFileInfo& info, RowBlockInfo& b, writer::PlayedStream& stream) {
    const std::size_t index_at = writer::SEGMENT_FILE_OFFSET + std::size_t{info.index_offset};
    auto entry = [&](std::size_t k) {
        const std::size_t at = index_at + k * viewer::BLOCK_INDEX_ENTRY;
        if (at > file.size() || file.size() - at < viewer::BLOCK_INDEX_ENTRY)
            throw ScreenFileError("its block index runs past the end of the file before its stream ends");
        return get32(file, at);
    };
    b.offsets = {entry(0), entry(1)};
    if (b.offsets[0] != info.data_offset)
        throw ScreenFileError(fmt::format("its block index puts the first screen at {:X}h, where its data begins at {:X}h",
                                          b.offsets[0], info.data_offset));
    if (b.offsets[1] < info.data_end()) throw ScreenFileError("its stream's blocks lie over its first screen");
    writer::StepReader steps(info.columns, info.rows, stream);
    writer::RowBlocks stored;
    for (std::size_t k = 1;; ++k) {
        b.offsets.push_back(entry(k + 1));
        const std::span<const u8> block = stored_block(file, b, k);
        stored.blocks.emplace_back(block.begin(), block.end());
        try {
            if (steps.read_block(block_steps(block, k))) break;
        } catch (const std::invalid_argument& e) {
            throw ScreenFileError(fmt::format("its stream block {} is not the viewer's: {}", k, e.what()));
        }
    }
    const std::span<const u8> index = file.subspan(index_at, b.offsets.size() * viewer::BLOCK_INDEX_ENTRY);
    if (writer::stamp_blocks(index, stored) != b.stamp)
        throw ScreenFileError("its stamp is not the one that its block index and blocks give");
}

}  // namespace

void read_played_stream(std::span<const u8> file, ScreenFileInfo& info) {
    if (info.screen_type != viewer::SCREEN_TEXT) throw ScreenFileError("it plays, which only text does");
    viewer::ScreenHeader h;
    std::memcpy(&h, file.data() + writer::HEADER_FILE_OFFSET, sizeof h);
    writer::PlayedStream stream;
    stream.rate = h.play_rate;
    stream.length = h.play_length;
    stream.blank = h.play_blank;
    RowBlockInfo b = block_fields(file);
    check_work_area(info, b);
    read_blocks(file, info, b, stream);
    try {
        writer::check_played_stream(stream, info.columns, info.rows);
    } catch (const std::invalid_argument& e) {
        throw ScreenFileError(fmt::format("its stream is not the viewer's: {}", e.what()));
    }
    info.extension->play = std::move(stream);
    info.row_blocks = std::move(b);
}

}  // namespace reader
