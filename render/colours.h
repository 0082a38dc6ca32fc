#pragma once
// The colours a monitor shows for the values in a snapshot: the 16 text
// colours and the graphics colours, and the look of one attribute byte.

#include "sim/video/snapshot.h"
#include "render/image.h"

namespace render {

// What drew the picture, as far as the snapshot tells: EGA and VGA hold the
// font plane, only a VGA holds the DAC.
enum class Adapter { monochrome, cga, ega, vga };
Adapter adapter_of(const sim::Snapshot& s);

// The colour of a 4-bit pixel or attribute value on a CGA, EGA or VGA.
Rgb colour_of(const sim::Snapshot& s, u8 value);

// The grey levels of a monochrome monitor.
inline constexpr Rgb MONO_BLACK{0x00, 0x00, 0x00};
inline constexpr Rgb MONO_NORMAL{0xAA, 0xAA, 0xAA};
inline constexpr Rgb MONO_BRIGHT{0xFF, 0xFF, 0xFF};

// How one text cell looks, in the phase where blinking text is visible.
struct CellLook {
    Rgb foreground, background;
    bool underline = false;
    bool blinks = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};
CellLook cell_look(const sim::Snapshot& s, u8 attribute);

}  // namespace render
