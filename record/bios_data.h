#pragma once
// Offsets of the BIOS data area (segment 0040h) that the viewer reads and
// writes, and the adapters' fixed ports.

#include "platform/platform.h"

namespace viewer {

constexpr u16 BIOS_DATA = 0x0040;
constexpr u16 BIOS_MODE = 0x0049;
constexpr u16 BIOS_COLUMNS = 0x004A;
constexpr u16 BIOS_CRTC_PORT = 0x0063;
constexpr u16 BIOS_MODE_CONTROL = 0x0065;
constexpr u16 BIOS_COLOUR_SELECT = 0x0066;
constexpr u16 BIOS_TICKS = 0x006C;
constexpr u16 BIOS_ROWS_LESS_ONE = 0x0084;
constexpr u16 BIOS_CHAR_HEIGHT = 0x0085;
constexpr u16 BIOS_EGA_INFO = 0x0087;

constexpr u16 MONO_CRTC = 0x03B4;
constexpr u16 COLOUR_CRTC = 0x03D4;
constexpr u16 MONO_STATUS = 0x03BA;
constexpr u16 COLOUR_STATUS = 0x03DA;
constexpr u16 MONO_SEGMENT = 0xB000;
constexpr u16 COLOUR_SEGMENT = 0xB800;

constexpr u16 ATTRIBUTE_PORT = 0x03C0;
constexpr u16 SEQUENCER_INDEX = 0x03C4;
constexpr u16 MISC_OUTPUT_READ = 0x03CC;
constexpr u16 GRAPHICS_INDEX = 0x03CE;

constexpr u8 HERCULES_RETRACE = 0x80;

}  // namespace viewer
