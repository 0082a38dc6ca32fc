#pragma once
// Where the EGA/VGA BIOS ROM at C000h keeps what programs may point at: the
// ROM fonts, the VBE OEM string and the VBE mode list.

#include "platform/types.h"

namespace sim {

constexpr u16 VIDEO_ROM_SEGMENT = 0xC000;
constexpr u16 ROM_FONT_8X8_OFFSET = 0x0100;
constexpr u16 ROM_FONT_8X14_OFFSET = 0x0900;
constexpr u16 ROM_FONT_8X16_OFFSET = 0x1700;
constexpr u16 ROM_VBE_OEM_OFFSET = 0x2700;
constexpr u16 ROM_VBE_MODES_OFFSET = 0x2720;

}  // namespace sim
