#pragma once
// The CP437 character patterns of the video ROMs: 8x8 (CGA, 200-line and
// 43/50-line text), 8x14 (MDA, EGA) and 8x16 (VGA), as IBM's ROMs have them
// (sim/video/rom_fonts/rom_fonts.txt). Generated at build time.

#include <array>
#include <span>

#include "platform/types.h"

namespace sim {

extern const std::array<u8, 256 * 8> ROM_FONT_8X8;
extern const std::array<u8, 256 * 14> ROM_FONT_8X14;
extern const std::array<u8, 256 * 16> ROM_FONT_8X16;

// The ROM font of that height (8, 14 or 16); empty for any other height.
inline std::span<const u8> rom_font(u8 height) {
    switch (height) {
    case 8: return ROM_FONT_8X8;
    case 14: return ROM_FONT_8X14;
    case 16: return ROM_FONT_8X16;
    default: return {};
    }
}

}  // namespace sim
