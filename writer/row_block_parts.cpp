#include "writer/row_block_parts.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "record/extension.h"
#include "writer/row_blocks.h"

namespace writer {
namespace {

// FNV-1a, 32 bits.
constexpr u32 HASH_START = 2166136261u, HASH_PRIME = 16777619u;

u32 hash_more(u32 hash, std::span<const u8> bytes) {
    for (u8 b : bytes) hash = (hash ^ b) * HASH_PRIME;
    return hash;
}

void put32(std::vector<u8>& out, std::size_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<u8>(value >> shift));
}

}  // namespace

std::vector<u8> cell_pairs(const StoredScreen& screen, std::size_t from, std::size_t to) {
    std::vector<u8> cells;
    const std::size_t width = screen.row_bytes, row_length = 2 * width;
    cells.reserve((to - from) * row_length);
    for (std::size_t row = from; row < to; ++row)
        for (std::size_t column = 0; column < width; ++column) {
            cells.push_back(screen.rows_data[row * row_length + column]);
            cells.push_back(screen.rows_data[row * row_length + width + column]);
        }
    return cells;
}

RowBlocks code_row_blocks(const StoredScreen& screen) {
    RowBlocks out;
    const std::size_t height = screen.rows, rows = screen.stored_rows();
    out.blocks.resize((rows - height + height - 1) / height);
    // Each block is parsed on its own: the processors share them out.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t k; (k = next++) < out.blocks.size();) {
            const std::size_t from = height * (k + 1);
            std::vector<u8>& block = out.blocks[k];
            block.assign(viewer::BLOCK_STAMP_SIZE, 0);
            const std::vector<u8> codes = compress_block(cell_pairs(screen, from, std::min(rows, from + height)));
            block.insert(block.end(), codes.begin(), codes.end());
            if (block.size() % 2) block.push_back(0);
        }
    };
    {
        std::vector<std::jthread> workers;
        const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                                          out.blocks.size());
        for (std::size_t n = 1; n < threads; ++n) workers.emplace_back(work);
        work();
    }
    for (const std::vector<u8>& block : out.blocks) {
        out.total += block.size();
        out.largest = std::max(out.largest, block.size());
    }
    return out;
}

std::vector<u8> block_index(std::size_t first_screen_at, std::size_t blocks_at, const RowBlocks& blocks) {
    std::vector<u8> index;
    put32(index, first_screen_at);
    std::size_t at = blocks_at;
    for (const std::vector<u8>& block : blocks.blocks) {
        put32(index, at);
        at += block.size();
    }
    put32(index, at);
    return index;
}

u32 stamp_blocks(std::span<const u8> index, RowBlocks& blocks) {
    u32 stamp = hash_more(HASH_START, index);
    for (const std::vector<u8>& block : blocks.blocks)
        stamp = hash_more(stamp, std::span<const u8>(block).subspan(viewer::BLOCK_STAMP_SIZE));
    for (std::vector<u8>& block : blocks.blocks)
        for (std::size_t i = 0; i < viewer::BLOCK_STAMP_SIZE; ++i) block[i] = static_cast<u8>(stamp >> (8 * i));
    return stamp;
}

}  // namespace writer
