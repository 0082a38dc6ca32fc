#pragma once
// iCE Draw art (.idf): a 12-byte header ("\x04" "1.4", then the corners x1,
// y1, x2, y2 as words: the art is x2 + 1 columns wide), character/attribute
// pairs in which the pair 01h 00h starts a run (a count word, then the pair
// repeated), and at the end a 16-line font of 256 characters and a palette
// of 16 six-bit RGB colours. Always iCE colours.

#include <span>

#include "import/art.h"

namespace import {

TextArt read_idf(std::span<const u8> bytes);

bool looks_like_idf(std::span<const u8> bytes);

}  // namespace import
