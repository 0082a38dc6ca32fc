#include "render/colours.h"

#include <array>

#include "record/bios_colours.h"
#include "render/render.h"

namespace render {
namespace {

constexpr u8 PALETTE_BITS_54 = 0x80;       // attribute mode: bits 5-4 from the colour select register
constexpr u8 MONO_EMULATION = 0x02;        // attribute mode: underline on monochrome attributes
constexpr u8 EGA_MONO_VIDEO = 0x08;        // palette value bits on a monochrome EGA display
constexpr u8 EGA_MONO_INTENSITY = 0x10;

// A DAC colour as the monitor shows it.
constexpr Rgb shown(viewer::DacColour c) {
    return {viewer::dac_intensity(c.r), viewer::dac_intensity(c.g), viewer::dac_intensity(c.b)};
}

constexpr std::array<Rgb, 16> cga_colours() {
    std::array<Rgb, 16> colours{};
    for (u8 i = 0; i < 16; ++i) colours[i] = shown(viewer::cga_colour(i));
    return colours;
}
constexpr std::array<Rgb, 16> CGA_COLOURS = cga_colours();

constexpr unsigned CGA_MONITOR_LINES = 200;
constexpr u8 EGA_200_LINE_INTENSITY = 0x10;

// IBM's Enhanced Color Display runs 200-line modes as the CGA's monitor: it
// reads bits 2-0 of the palette value as red, green and blue and bit 4 as
// intensity, and shows dark yellow as brown; 350-line modes take all six bits.
Rgb ega_colour(const sim::Snapshot& s, u8 value) {
    if (s.monochrome) {
        if (!(value & EGA_MONO_VIDEO)) return MONO_BLACK;
        return (value & EGA_MONO_INTENSITY) ? MONO_BRIGHT : MONO_NORMAL;
    }
    if (picture_height(s) <= CGA_MONITOR_LINES)
        return CGA_COLOURS[(value & 0x07) | ((value & EGA_200_LINE_INTENSITY) ? 0x08 : 0)];
    return shown(viewer::ega_colour(value));
}

// The colour select register (bits 7-4 of the DAC index) is not in the
// snapshot; it reads as 0, its value after every BIOS mode set.
Rgb vga_colour(const sim::Snapshot& s, u8 value) {
    const u8 entry = (s.attribute_mode & PALETTE_BITS_54) ? (value & 0x0F) : (value & 0x3F);
    const u8* rgb = &s.dac[entry * 3u];
    return shown({rgb[0], rgb[1], rgb[2]});
}

// IBM's MDA decodes two combinations of the colour fields: foreground and
// background 0 show nothing, background 7 on foreground 0 is reverse video;
// every other combination is normal text on black, underlined for
// foreground 1 (IBM's Technical Reference; PCjs's photographs of a 5151).
// Bit 3 brightens the dots of the character, in reverse video too: 78h is
// bright on normal as DOSBox draws it (PCem draws normal on bright; we
// follow DOSBox). Bit 7 blinks, or with blinking off brightens a reverse
// background.
CellLook mono_look(const sim::Snapshot& s, u8 attribute) {
    const u8 foreground = attribute & 0x07, background = (attribute >> 4) & 0x07;
    const bool bit7 = (attribute & 0x80) != 0;
    const Rgb dots = (attribute & 0x08) ? MONO_BRIGHT : MONO_NORMAL;
    CellLook look{MONO_BLACK, MONO_BLACK};
    look.blinks = s.blink && bit7;
    if (foreground == 0 && background == 0) return look;
    if (foreground == 0 && background == 7) {
        look.foreground = (attribute & 0x08) ? MONO_BRIGHT : MONO_BLACK;
        look.background = (bit7 && !s.blink) ? MONO_BRIGHT : MONO_NORMAL;
        return look;
    }
    look.foreground = dots;
    look.underline = foreground == 1;
    return look;
}

}  // namespace

Adapter adapter_of(const sim::Snapshot& s) {
    if (!s.font_block0.empty()) return s.dac.size() == 768 ? Adapter::vga : Adapter::ega;
    return s.monochrome ? Adapter::monochrome : Adapter::cga;
}

Rgb colour_of(const sim::Snapshot& s, u8 value) {
    const Adapter adapter = adapter_of(s);
    if (adapter != Adapter::ega && adapter != Adapter::vga) return CGA_COLOURS[value & 0x0F];
    const u8 palette_value = s.attribute_palette[value & s.colour_plane_enable & 0x0F];
    return adapter == Adapter::vga ? vga_colour(s, palette_value) : ega_colour(s, palette_value & 0x3F);
}

CellLook cell_look(const sim::Snapshot& s, u8 attribute) {
    const Adapter adapter = adapter_of(s);
    if (adapter == Adapter::monochrome) return mono_look(s, attribute);
    const u8 background = s.blink ? (attribute >> 4) & 0x07 : attribute >> 4;
    CellLook look{colour_of(s, attribute & 0x0F), colour_of(s, background)};
    look.blinks = s.blink && (attribute & 0x80);
    look.underline = adapter != Adapter::cga && (s.attribute_mode & MONO_EMULATION) && (attribute & 0x07) == 1;
    return look;
}

}  // namespace render
