#pragma once
// What HARNESS.COM wrote to RUN.DMP: the run's outcome and the display before
// and after it.

#include <array>
#include <span>
#include <vector>

#include "platform/types.h"

namespace dos_tests {

struct Display {
    std::array<u8, 256> bios{};  // 0040:0000h
    std::vector<u8> video;       // 32 KB at B000h or B800h
    std::vector<u8> attributes;  // registers 00h-14h, EGA/VGA
    std::vector<u8> dac;         // 256 triples, VGA
    std::vector<u8> font_plane;  // plane 2, 64 KB, EGA/VGA

    u8 bios_byte(u16 offset) const { return bios[offset]; }
    u16 bios_word(u16 offset) const { return static_cast<u16>(bios[offset] | bios[offset + 1] << 8); }
    u8 mode() const { return bios_byte(0x49); }
    u16 columns() const { return bios_word(0x4A); }
    u8 last_row() const { return bios_byte(0x84); }  // EGA/VGA
    u8 cursor_row() const { return bios_byte(0x51); }
    u8 cursor_column() const { return bios_byte(0x50); }
};

// One INT 21h 48h or 4Ah of the screen file, and DOS's answer.
struct MemoryCall {
    u16 ax = 0, bx = 0, es = 0;  // as called
    u16 es_block = 0;            // the size in the header of ES's block before the call
    u16 ax_out = 0, bx_out = 0;
    bool carry = false;
};

struct HarnessDump {
    u16 exec_error = 0;   // 0: the screen file ran
    u16 return_code = 0;  // AX of INT 21h 4Dh: termination type, exit code
    u16 keys_delivered = 0;
    u16 ticks = 0;  // counted from just before the EXEC to its return
    // DOS's largest free block, in paragraphs, before the EXEC and after it:
    // equal when the program gave back all that it took.
    u16 free_before = 0, free_after = 0;
    u16 crt_start_after = 0;  // the CRTC's start address after the run, in cells
    bool ega_or_vga = false;
    bool vga = false;
    Display before, after;
    std::vector<MemoryCall> memory_calls;  // the first 8

    u8 exit_code() const { return low_byte(return_code); }
    u8 termination_type() const { return high_byte(return_code); }
};

// Throws std::runtime_error when the bytes are not a whole dump.
HarnessDump parse_harness_dump(std::span<const u8> bytes);

}  // namespace dos_tests
