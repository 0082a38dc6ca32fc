#pragma once
// ADF: a version byte, a 64-colour palette, a 16-line font and an 80-column
// image of character/attribute pairs, always with iCE colours.

#include <span>

#include "import/art.h"

namespace import {

// Where the image begins: after the version byte, the palette and the font.
constexpr std::size_t ADF_IMAGE_OFFSET = 1 + 64 * 3 + 256 * 16;

TextArt read_adf(std::span<const u8> bytes);

}  // namespace import
