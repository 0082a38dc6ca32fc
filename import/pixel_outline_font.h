#pragma once
// A font of square-cornered pixels drawn as TrueType outlines, as the
// Amiga's Topaz comes in Debian (fonts-amiga): each character is a grid of
// 8 x 8 design pixels, sampled at their centres, every row drawn twice for
// a cell of 8 x 16, as the Amiga's tall pixels show it. Byte values are
// ISO 8859-1, the Amiga's character set; the rest are blank.

#include <span>

#include "import/art.h"

namespace import {

// Throws std::runtime_error with one line when FreeType cannot read it.
ArtFont read_pixel_outline_font(std::span<const u8> bytes);

}  // namespace import
