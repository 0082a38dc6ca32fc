#pragma once
// The colours of the adapters, as their BIOS sets them up.

#include <array>

#include "import/art.h"

namespace import {

// The 16 text colours of a VGA after a BIOS mode set, 6 bits a component.
extern const Palette16 VGA_DEFAULT_PALETTE;

// The attribute controller's palette registers after a BIOS text mode set:
// the DAC entry that each of the 16 colours shows.
extern const std::array<u8, 16> BIOS_PALETTE_REGISTERS;

// DAC entry i (0-63) of the EGA colour set that the BIOS loads: bits 0-2
// give blue, green, red at two thirds, bits 3-5 add one third each.
Rgb ega_colour(u8 index);

// The 16 CGA colours as a monitor shows them, 8 bits a component, 0xRRGGBB.
extern const std::array<u32, 16> CGA_COLOURS;

// The three foreground colours of CGA 320 x 200 for palette 0 or 1 in low
// or high intensity, as CGA colour numbers.
std::array<u8, 3> cga_palette(bool palette1, bool high_intensity);

}  // namespace import
