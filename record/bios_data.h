#pragma once
// Facts of the PC that the viewer, the writer and the simulated PC agree on:
// offsets of the BIOS data area (segment 0040h) and the adapters' fixed ports.

#include "platform/types.h"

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

// The status port sits at 0Ah of the CRTC's block of ports, the
// mode-control register two below it (3D8h, 3B8h).
constexpr u16 status_port_of(u16 crtc_port) { return static_cast<u16>((crtc_port & 0xFFF0) | 0x000A); }
constexpr u16 mode_control_port_of(u16 status_port) { return static_cast<u16>(status_port - 2); }

constexpr u16 HERCULES_MODE_PORT = 0x03B8;
constexpr u16 HERCULES_CONFIG_PORT = 0x03BF;
// Only a Hercules card moves bit 7 of its status port (vertical retrace).
constexpr u8 HERCULES_RETRACE = 0x80;
constexpr u8 DISPLAY_RETRACE = 0x08;

constexpr u16 ATTRIBUTE_PORT = 0x03C0;
constexpr u16 ATTRIBUTE_READ_PORT = 0x03C1;
constexpr u16 SEQUENCER_INDEX = 0x03C4;
constexpr u16 DAC_READ_INDEX = 0x03C7;
constexpr u16 DAC_WRITE_INDEX = 0x03C8;
constexpr u16 DAC_DATA = 0x03C9;
constexpr u16 MISC_OUTPUT_READ = 0x03CC;
constexpr u16 GRAPHICS_INDEX = 0x03CE;

// The sync polarity bits of the miscellaneous output register give the
// monitor its scan lines.
constexpr u8 MISC_SYNC_BITS = 0xC0;
constexpr u8 MISC_SYNC_350_LINES = 0x80;
constexpr u8 MISC_SYNC_400_LINES = 0x40;

// The programmable timer: channel 0 counts the BIOS ticks, 65,536 periods
// of its input each; latched for a read without reprogramming it.
constexpr u16 TIMER_CHANNEL0 = 0x0040;
constexpr u16 TIMER_COMMAND = 0x0043;
constexpr u8 TIMER_LATCH_CHANNEL0 = 0x00;
constexpr u32 TIMER_HZ = 1193182;

// Segment of the EGA/VGA's memory, where plane 2 holds the fonts when mapped.
constexpr u16 FONT_PLANE_SEGMENT = 0xA000;

}  // namespace viewer
