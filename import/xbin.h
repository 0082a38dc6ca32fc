#pragma once
// XBin: a header, an optional palette and font (256 or 512 characters of
// 1 to 32 lines), and the image, plain or compressed.

#include <span>

#include "import/art.h"

namespace import {

TextArt read_xbin(std::span<const u8> bytes);

}  // namespace import
