#pragma once
// The colours of the PC's adapters as their BIOS sets them up, in the 6-bit
// values of the VGA's DAC (0-63): what the simulated PC loads, what the
// tools store, and what the pictures show.

#include "platform/types.h"

namespace viewer {

struct DacColour {
    u8 r, g, b;
    friend constexpr bool operator==(const DacColour&, const DacColour&) = default;
};

// No, one third, two thirds or all of the full intensity.
constexpr u8 dac_level(bool two_thirds, bool third) {
    return static_cast<u8>((two_thirds ? 0x2A : 0) + (third ? 0x15 : 0));
}

// EGA colour value rgbRGB: bits 0-2 blue, green and red at two thirds, bits
// 3-5 a third more of each. The VGA BIOS loads DAC entries 0-63 with them.
constexpr DacColour ega_colour(u8 value) {
    return {dac_level(value & 0x04, value & 0x20), dac_level(value & 0x02, value & 0x10),
            dac_level(value & 0x01, value & 0x08)};
}

// CGA colour IRGB as the IBM colour monitor shows it: colour 6 is brown, not
// dark yellow.
constexpr DacColour cga_colour(u8 number) {
    const bool intensity = number & 0x08;
    const u8 green = number == 6 ? dac_level(false, true) : dac_level(number & 0x02, intensity);
    return {dac_level(number & 0x04, intensity), green, dac_level(number & 0x01, intensity)};
}

// The attribute controller's palette registers after a BIOS text mode set on
// a colour EGA or VGA: colour i shows EGA colour BIOS_PALETTE_REGISTERS[i],
// which is CGA colour i.
constexpr u8 BIOS_PALETTE_REGISTERS[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                           0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

// A DAC value in 8 bits, rounded: what the monitor shows of it.
constexpr u8 dac_intensity(u8 value) { return static_cast<u8>(((value & 0x3F) * 255 + 31) / 63); }

// The CGA colours of 320 x 200 pixel values 1-3: palette 0 green, red and
// brown, palette 1 cyan, magenta and light grey, and with the colour burst
// off (mode 5) cyan, red and light grey; the intensity bit of the colour
// select register adds 8 to each.
struct CgaForeground {
    u8 colours[3];
};
constexpr CgaForeground cga_foreground(bool palette1, bool burst_off, bool intensity) {
    const u8 bright = intensity ? 8 : 0;
    if (burst_off) return {{static_cast<u8>(3 + bright), static_cast<u8>(4 + bright), static_cast<u8>(7 + bright)}};
    const u8 first = static_cast<u8>((palette1 ? 3 : 2) + bright);
    return {{first, static_cast<u8>(first + 2), static_cast<u8>(first + 4)}};
}

}  // namespace viewer
