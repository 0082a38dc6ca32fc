#include "import/palettes.h"

namespace import {

const Palette16 VGA_DEFAULT_PALETTE = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

const std::array<u8, 16> BIOS_PALETTE_REGISTERS = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                                   0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

Rgb ega_colour(u8 index) {
    auto level = [index](int strong_bit, int weak_bit) {
        return static_cast<u8>(((index >> strong_bit) & 1) * 42 + ((index >> weak_bit) & 1) * 21);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

const std::array<u32, 16> CGA_COLOURS = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::array<u8, 3> cga_palette(bool palette1, bool high_intensity) {
    // Palette 0 is green, red, brown; palette 1 cyan, magenta, light grey.
    const u8 first = palette1 ? 3 : 2;
    const u8 bright = high_intensity ? 8 : 0;
    return {static_cast<u8>(first + bright), static_cast<u8>(first + 2 + bright), static_cast<u8>(first + 4 + bright)};
}

}  // namespace import
