#pragma once
// Binary text: character/attribute pairs as in text video memory.

#include <optional>
#include <span>

#include "import/art.h"

namespace import {

// A BIN file: `width` columns, else the SAUCE width, else 80; iCE colours,
// letter spacing and font name from SAUCE.
TextArt read_bin(std::span<const u8> bytes, std::optional<u16> width = {});

// A dump of text video memory, `width` columns wide, without SAUCE.
TextArt read_raw(std::span<const u8> bytes, u16 width = 80);

}  // namespace import
