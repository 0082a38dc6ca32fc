#pragma once
// PNG images of the CGA and Hercules graphics screens. The size picks the
// screen: 320 x 200 (CGA, 4 colours), 640 x 200 (CGA, black and white) or
// 720 x 348 (Hercules, black and white). Every pixel must be exactly one of
// the screen's colours.

#include <span>

#include "import/art.h"

namespace import {

GraphicsArt read_png(std::span<const u8> bytes);

}  // namespace import
