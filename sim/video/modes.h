#pragma once
// The video modes of each BIOS and the register values that set them, after
// the parameter tables of IBM's BIOS listings.

#include <array>
#include <optional>

#include "sim/video/config.h"

namespace sim {

enum class ModeKind : u8 { text, cga, planar, packed256 };

// What the BIOS data area and the BIOS routines know of a mode.
struct ModeInfo {
    u8 number = 0;
    ModeKind kind = ModeKind::text;
    u8 columns = 80;  // text columns, also of the graphics modes
    u8 rows = 25;
    u8 char_height = 8;
    u16 page_size = 0x1000;
    u8 pages = 1;
    bool mono = false;      // CRTC at 03B4h, memory at B000h
    u8 mode_control = 0x29;  // the CGA-style copy in 0040:0065h
    u16 cursor = 0x0607;     // 0040:0060h after the mode set
};

// The motherboard BIOS's modes for the MDA, Hercules card and CGA.
struct Mode6845 {
    ModeInfo info;
    std::array<u8, 16> crtc;
};
std::optional<Mode6845> find_6845_mode(Adapter adapter, u8 number);

// Which DAC table a VGA mode set loads.
enum class DacTable : u8 { ega, cga, mono, vga256 };

// The full register file of an EGA/VGA mode.
struct EgaMode {
    ModeInfo info;
    u16 text_lines = 400;  // scan lines that character rows divide
    u8 misc = 0;
    std::array<u8, 4> seq{};    // sequencer 01h-04h
    std::array<u8, 25> crtc{};  // 00h-18h
    std::array<u8, 20> attr{};  // 00h-13h
    std::array<u8, 9> gc{};
    DacTable dac = DacTable::ega;
};

// Text scan lines chosen with INT 10h AH = 12h, BL = 30h (VGA); 688, 43 rows
// of 16 lines, only in DOSBox's S3 mode 54h.
enum class ScanLines : u8 { lines200, lines350, lines400, lines688 };

struct EgaFamily {
    bool vga = false;
    bool mono_display = false;
    bool wide_text = false;  // the 132-column modes of the svga preset
    bool s3_text = false;    // 132 x 25 and 132 x 43 alone, as modes 55h and 54h
};

EgaFamily ega_family(const VideoConfig& config);

std::optional<EgaMode> find_ega_mode(const EgaFamily& family, u8 number, ScanLines lines);

// The BIOS mode number that each VBE text mode sets.
u8 vbe_bios_mode(u16 vbe_mode);
// The VBE text mode of 132 columns and these rows (0 or 25, 43, 50).
u16 wide_text_vbe_mode(u8 rows);

}  // namespace sim
