#pragma once
// TundraDraw art (.tnd): a version byte 24 and "TUNDRA24", then 80 columns
// of characters, each in the colours last set. A code byte before a
// character sets its colours as 24-bit RGB: 2 the foreground, 4 the
// background, 6 both; code 1 moves the cursor to a row and column (32-bit
// big-endian each). The colours become a palette of 16 (import/piece_palette.h).

#include <span>

#include "import/art.h"

namespace import {

TextArt read_tundra(std::span<const u8> bytes);

bool looks_like_tundra(std::span<const u8> bytes);

}  // namespace import
