#pragma once
// The row blocks of a tall piece read back (writer/extended_layout.md): the
// block index checked as the viewer relies on it, every block's stamp and
// codes, and their rows.

#include <cstddef>
#include <span>

#include "reader/screen_file_reader.h"

namespace reader {

// Reads the index at info.index_offset and the blocks it names, and appends
// their rows to info.rows_data in stored order. Throws ScreenFileError.
void read_row_blocks(std::span<const u8> file, ScreenFileInfo& info);

}  // namespace reader
