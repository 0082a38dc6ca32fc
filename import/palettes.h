#pragma once
// The colours of the adapters as their BIOS sets them up, as the importers
// store them (record/bios_colours.h has the adapters' own tables).

#include "import/art.h"

namespace import {

// The 16 text colours of a VGA after a BIOS mode set.
extern const Palette16 VGA_DEFAULT_PALETTE;

// DAC entry i (0-63) of the EGA colour set that the BIOS loads.
Rgb ega_colour(u8 index);

}  // namespace import
