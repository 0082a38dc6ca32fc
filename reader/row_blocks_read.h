#pragma once
// The row blocks of a tall piece read back (writer/extended_layout.md): the
// block index checked as the viewer relies on it, every block's stamp and
// codes, and their rows.

#include <cstddef>
#include <span>
#include <vector>

#include "reader/screen_file_reader.h"

namespace reader {

u32 get32(std::span<const u8> file, std::size_t at);
// The header's fields of blocks: where they stream from, their stamp and
// their places in the WorkArea.
RowBlockInfo block_fields(std::span<const u8> file);
// The codes end when the block's bytes are made; a zero byte may follow
// them to an even length. Throws std::invalid_argument.
std::vector<u8> decoded_block(std::span<const u8> codes, std::size_t size);

// Reads the index at info.index_offset and the blocks it names, and appends
// their rows to info.rows_data in stored order. Throws ScreenFileError.
void read_row_blocks(std::span<const u8> file, ScreenFileInfo& info);

}  // namespace reader
