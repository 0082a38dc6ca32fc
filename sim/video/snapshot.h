#pragma once
// What the monitor of the active display shows, taken from the adapter's
// registers and memory: enough to draw it without knowing the adapter.

#include <array>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace sim {

enum class ScreenKind {
    text,
    cga,       // CGA 320 x 200 (4 colours) or 640 x 200 (2 colours) graphics
    hercules,  // Hercules 720 x 348 graphics
    graphics,  // any other EGA/VGA graphics mode
};

std::string_view kind_name(ScreenKind kind);  // "text", "cga", "hercules", "graphics"

struct CursorSnapshot {
    u16 row = 0, column = 0;  // from the CRTC location, relative to the display start
    u16 shape = 0;            // CRTC start line (high byte) and end line (low byte)
    bool shown = false;       // on screen and not switched off, in a text mode

    friend bool operator==(const CursorSnapshot&, const CursorSnapshot&) = default;
};

struct Snapshot {
    static constexpr std::size_t VIDEO_BYTES = 0x8000;
    static constexpr std::size_t FONT_BLOCK_BYTES = 0x2000;

    bool visible = false;
    ScreenKind kind = ScreenKind::text;
    u8 mode = 0;                   // BIOS mode byte 0040:0049h
    u16 columns = 0, rows = 0;     // text: character cells; graphics: pixels
    u8 char_height = 0;            // scan lines of a text cell (0 in graphics)
    u8 char_width = 0;             // dots of a text cell: 8 or 9 (0 in graphics)
    // Scan lines of a text picture where the CRTC shows more than whole rows
    // (EGA/VGA: 43 rows of 8 lines in 350); 0 for rows x char_height.
    u16 scan_lines = 0;
    bool monochrome = false;       // a monochrome display
    bool blink = false;            // attribute bit 7 blinks rather than brightens
    u16 video_segment = 0xB800;
    std::vector<u8> video;         // 32,768 bytes as the processor sees them from offset 0
    u16 display_start = 0;         // offset in video of the first byte shown
    std::array<u8, 16> attribute_palette{};
    u8 overscan = 0;
    u8 attribute_mode = 0;         // attribute mode control (EGA/VGA)
    u8 colour_plane_enable = 0x0F; // (EGA/VGA)
    std::vector<u8> dac;           // 768 six-bit values; empty off a VGA
    u8 char_map_select = 0;
    std::vector<u8> font_block0, font_block1;  // 8,192 bytes each of plane 2; empty off EGA/VGA
    CursorSnapshot cursor;
    u8 colour_select = 0;          // CGA colour-select register; BIOS byte 0066h on other adapters

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

}  // namespace sim
