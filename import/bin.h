#pragma once
// Binary text: character/attribute pairs as in text video memory.

#include <optional>
#include <span>

#include "import/art.h"

namespace import {

// A BIN file: `width` columns, else the SAUCE width, else 80; iCE colours,
// letter spacing and font name from SAUCE.
TextArt read_bin(std::span<const u8> bytes, std::optional<u16> width = {});

}  // namespace import
