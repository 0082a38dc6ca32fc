#pragma once
// Raw dumps: character/attribute pairs row by row, as in text video memory,
// with nothing around them. A dump is the screen exactly: its columns and
// rows (80 x 25 unless named), nothing padded or cut.

#include <optional>
#include <span>

#include "import/art.h"

namespace import {

TextArt read_raw_dump(std::span<const u8> bytes, std::optional<u16> columns, std::optional<u16> rows);

}  // namespace import
