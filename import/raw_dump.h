#pragma once
// Raw dumps: character/attribute pairs row by row, as in text video memory,
// with nothing around them. A dump is the screen exactly: its columns and
// rows (80 x 25 unless named), nothing padded or cut, in the mode of its
// columns (as text art gets it).

#include <optional>
#include <span>

#include "import/art.h"
#include "writer/stored_screen.h"

namespace import {

writer::StoredScreen raw_screen(std::span<const u8> bytes, std::optional<u16> columns, std::optional<u16> rows,
                                const std::optional<ArtFont>& font);

}  // namespace import
