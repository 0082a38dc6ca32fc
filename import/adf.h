#pragma once
// ADF: a version byte, a 64-colour palette, a 16-line font and an 80-column
// image of character/attribute pairs, always with iCE colours.

#include <span>

#include "import/art.h"

namespace import {

TextArt read_adf(std::span<const u8> bytes);

}  // namespace import
