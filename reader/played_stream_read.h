#pragma once
// A played file's stream read back (writer/extended_layout.md): the header's
// fields, the block index up to the block that ends the stream, every
// block's stamp, size and codes, and the steps they hold.

#include <span>

#include "reader/screen_file_reader.h"

namespace reader {

// Fills info.row_blocks with the blocks' places and info.extension->play
// with the stream. Throws ScreenFileError.
void read_played_stream(std::span<const u8> file, ScreenFileInfo& info);

}  // namespace reader
