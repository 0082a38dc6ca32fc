#pragma once
// What the SGR codes of ANSI art set: the colours and attributes that the
// next characters are drawn in. Colours are those of ANSI.SYS, aixterm's
// bright ones, today's terminals' 256 and 24-bit RGB (38;5;n, 38;2;r;g;b,
// also with colons) and PabloDraw's RGB.

#include <vector>

#include "import/piece_palette.h"

namespace import {

// A colour as a code set it: one of the adapter's 16 (INDEXED | entry), or
// 24-bit RGB (0xRRGGBB).
using Ink = u32;
constexpr Ink INDEXED = 1u << 24;
constexpr Ink indexed(u8 entry) { return INDEXED | entry; }
inline Rgb24 rgb_of(Ink ink) { return ink & INDEXED ? standard_colour(static_cast<u8>(ink & 0x0F)) : ink; }

Ink colour_rgb(unsigned r, unsigned g, unsigned b);

// One parameter of a control sequence; `joined` when a colon, not a
// semicolon, comes before it (38:2::r:g:b).
struct Param {
    unsigned value;
    bool joined;
};

// The colours a cell is drawn in. Blinking over one of the 8 dark
// backgrounds is attribute bit 7, kept as that background's bright one.
struct Inks {
    Ink fore, back;
    bool blink_bright;
};

struct Pen {
    Ink fg = indexed(7), bg = indexed(0);
    bool bold = false, blink = false, reverse = false, conceal = false;

    Inks inks() const;

    // Performs the SGR code at `at` and returns where the next one is: a
    // 256-colour or RGB colour takes the parameters that follow.
    std::size_t select(const std::vector<Param>& params, std::size_t at);
};

}  // namespace import
