#pragma once
// The rows of a tall piece after its first screen as a file stores them
// (writer/extended_layout.md): blocks of the display's height in cell pairs,
// each coded on its own and stored behind the file's stamp, and the index
// of file offsets that finds them.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"
#include "writer/stored_screen.h"

namespace writer {

// Character/attribute pairs of text rows [from, to), as video memory holds
// them and a row block keeps them.
std::vector<u8> cell_pairs(const StoredScreen& screen, std::size_t from, std::size_t to);

struct RowBlocks {
    // Blocks 1 to n as stored: 4 bytes for the stamp, the codes, a zero byte
    // to an even length.
    std::vector<std::vector<u8>> blocks;
    std::size_t total = 0;    // bytes of all the stored blocks
    std::size_t largest = 0;  // bytes of the largest
};

// Codes the rows after the first screen; the stamps are not yet set.
RowBlocks code_row_blocks(const StoredScreen& screen);

// Entry 0 the first screen's data, entries 1 to n the blocks, stored one
// after the other from `blocks_at`, entry n + 1 the end of the last.
std::vector<u8> block_index(std::size_t first_screen_at, std::size_t blocks_at, const RowBlocks& blocks);

// Puts a hash of the index and the blocks' codes at the head of every block
// and returns it.
u32 stamp_blocks(std::span<const u8> index, RowBlocks& blocks);

}  // namespace writer
