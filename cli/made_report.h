#pragma once
// What `make` and `restub` print about the screen file they wrote.

#include <string>

#include "reader/screen_file_reader.h"

namespace cli {

// "80 x 25 colour text", "320 x 200 CGA graphics": the display's geometry.
std::string screen_geometry(const reader::ScreenFileInfo& info);

// "40 blocks of 25 rows, 61,204 bytes, read from the file as the piece
// scrolls": where the rows after the first screen are, for a file with row
// blocks.
std::string row_blocks_text(const reader::RowBlockInfo& blocks, u16 rows);
// A played file's stream: its length, pace, steps and blocks.
std::string played_text(const reader::ScreenFileInfo& info);

// What is said of the file written to `target`, made before it is written.
std::string made_report(const std::string& target, const reader::ScreenFileInfo& info);

}  // namespace cli
