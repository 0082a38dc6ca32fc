#pragma once
// Binary text: character/attribute pairs as in text video memory.

#include <optional>
#include <span>

#include "import/art.h"

namespace import {

// A BIN file: `width` columns, else the SAUCE width, else 80; iCE colours,
// letter spacing and font name from SAUCE.
TextArt read_bin(std::span<const u8> bytes, std::optional<u16> width = {});

// The width a picture gives a BIN file: the SAUCE width, else 160 columns as
// ansilove draws it, or where 160 do not divide its cells into whole rows,
// the first of 80, 132 and 40 that does (else 160).
u16 picture_bin_width(std::span<const u8> bytes);

}  // namespace import
