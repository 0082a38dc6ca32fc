// VESA BIOS Extension 1.2 functions 00h-02h of the svga preset, for its
// three 132-column text modes.
#include <algorithm>

#include "sim/memory.h"
#include "sim/video/bios.h"
#include "sim/video/video_rom.h"

namespace sim {

namespace {

constexpr u16 VBE_OK = 0x004F;
constexpr u16 VBE_FAILED = 0x014F;
constexpr u16 BLOCK_BYTES = 256;
constexpr u16 DONT_CLEAR = 0x8000;

const VbeModeKnobs* knobs_of(const VbeKnobs& vbe, u16 mode) {
    auto it = std::find(VBE_TEXT_MODES.begin(), VBE_TEXT_MODES.end(), mode);
    if (it == VBE_TEXT_MODES.end()) return nullptr;
    return &vbe.modes[static_cast<std::size_t>(it - VBE_TEXT_MODES.begin())];
}

void clear_block(Memory& memory, u32 block) { memory.fill(block, BLOCK_BYTES, 0); }

}  // namespace

void VideoBios::vbe_function(platform::Regs& r) {
    switch (low_byte(r.ax)) {
    case 0x00: vbe_controller_info(r); break;
    case 0x01: vbe_mode_info(r); break;
    case 0x02: vbe_set_mode(r); break;
    default: break;
    }
}

void VideoBios::vbe_controller_info(platform::Regs& r) {
    u32 block = linear_address(r.es, r.di);
    clear_block(memory_, block);
    for (std::size_t i = 0; i < 4; ++i) memory_.set(block + static_cast<u32>(i), static_cast<u8>(config_.vbe.signature[i]));
    memory_.set16(block + 0x04, 0x0102);
    memory_.set16(block + 0x06, ROM_VBE_OEM_OFFSET);
    memory_.set16(block + 0x08, VIDEO_ROM_SEGMENT);
    u32 list = config_.vbe.mode_list.value_or(u32(VIDEO_ROM_SEGMENT) << 16 | ROM_VBE_MODES_OFFSET);
    memory_.set16(block + 0x0E, static_cast<u16>(list));
    memory_.set16(block + 0x10, static_cast<u16>(list >> 16));
    memory_.set16(block + 0x12, 16);  // 1 MB in 64 KB units
    r.ax = VBE_OK;
}

void VideoBios::vbe_mode_info(platform::Regs& r) {
    const VbeModeKnobs* knobs = knobs_of(config_.vbe, r.cx & 0x1FF);
    if (!knobs || !knobs->info_answered) {
        r.ax = VBE_FAILED;
        return;
    }
    auto mode = find_ega_mode(family_, vbe_bios_mode(r.cx & 0x1FF), scan_lines());
    u32 block = linear_address(r.es, r.di);
    clear_block(memory_, block);
    // Supported (bit 0), extended information, BIOS output, colour, text.
    memory_.set16(block + 0x00, knobs->supported ? 0x000F : 0x000E);
    memory_.set(block + 0x02, 0x07);  // window A: present, readable, writable
    memory_.set16(block + 0x04, 32);
    memory_.set16(block + 0x06, 32);
    memory_.set16(block + 0x08, 0xB800);
    memory_.set16(block + 0x10, static_cast<u16>(mode->info.columns * 2));
    memory_.set16(block + 0x12, mode->info.columns);
    memory_.set16(block + 0x14, mode->info.rows);
    memory_.set(block + 0x16, 8);
    memory_.set(block + 0x17, mode->info.char_height);
    memory_.set(block + 0x18, 4);
    memory_.set(block + 0x19, 4);
    memory_.set(block + 0x1A, 1);
    memory_.set(block + 0x1B, 0);  // memory model: text
    r.ax = VBE_OK;
}

// BX: the mode (a VGA mode below 100h), bit 15 to keep video memory.
void VideoBios::vbe_set_mode(platform::Regs& r) {
    u16 number = r.bx & 0x1FF;
    u8 keep = (r.bx & DONT_CLEAR) ? u8{0x80} : u8{0x00};
    if (number < 0x100) {
        if (!find_ega_mode(family_, static_cast<u8>(number), scan_lines())) {
            r.ax = VBE_FAILED;
            return;
        }
        set_ega_mode(static_cast<u8>(number | keep));
        r.ax = VBE_OK;
        return;
    }
    const VbeModeKnobs* knobs = knobs_of(config_.vbe, number);
    if (!knobs || !knobs->settable) {
        r.ax = VBE_FAILED;
        return;
    }
    set_ega_mode(static_cast<u8>(vbe_bios_mode(number) | keep));
    r.ax = VBE_OK;
}

}  // namespace sim
