#include "import/palettes.h"

#include "record/bios_colours.h"

namespace import {
namespace {

constexpr Rgb rgb(viewer::DacColour c) { return {c.r, c.g, c.b}; }

constexpr Palette16 text_colours() {
    Palette16 colours;
    for (u8 i = 0; i < 16; ++i) colours[i] = rgb(viewer::ega_colour(viewer::BIOS_PALETTE_REGISTERS[i]));
    return colours;
}

}  // namespace

const Palette16 VGA_DEFAULT_PALETTE = text_colours();

Rgb ega_colour(u8 index) { return rgb(viewer::ega_colour(index)); }

}  // namespace import
