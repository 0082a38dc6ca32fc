#include "sim/video/bios.h"

#include <fmt/format.h>

#include "sim/memory.h"
#include "sim/run_error.h"
#include "sim/video/rom_fonts.h"
#include "sim/video/video_rom.h"

namespace sim {

namespace {

constexpr u32 BIOS_DATA = 0x400;
constexpr u16 EGA_INFO = 0x87;
constexpr u16 EGA_SWITCHES = 0x88;
constexpr u16 VGA_FLAGS = 0x89;
constexpr u8 EGA_MEMORY_256K = 0x60;
constexpr u8 EGA_MONO_DISPLAY = 0x02;
constexpr u8 EGA_NOT_ACTIVE = 0x08;
constexpr u8 VGA_ACTIVE = 0x01;
constexpr u8 VGA_GREY_SUMMING = 0x02;
constexpr u8 VGA_MONO_DISPLAY = 0x04;
constexpr u8 VGA_400_LINES = 0x10;
constexpr u8 VGA_200_LINES = 0x80;
constexpr u32 EQUIPMENT_WORD = 0x410;
constexpr u8 EQUIPMENT_DISPLAY = 0x30;
constexpr u8 EQUIPMENT_COLOUR_80 = 0x20;
constexpr u8 EQUIPMENT_MONO = 0x30;
constexpr u16 EQUIPMENT_ONE_DISKETTE = 0x0001;
constexpr u32 VECTOR_1F = 0x1F * 4;

// Functions that every PC's video BIOS has and the simulated one does not
// answer: a program that calls one needs more than this PC can give.
bool missing_function(u8 ah) {
    switch (ah) {
    case 0x04: case 0x07: case 0x08: case 0x09: case 0x0A: case 0x0C: case 0x0D: case 0x0E: case 0x13: return true;
    default: return false;
    }
}
constexpr u32 VECTOR_43 = 0x43 * 4;

platform::Regs call(u16 ax, u16 bx = 0, u16 cx = 0, u16 dx = 0) {
    platform::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

}  // namespace

VideoBios::VideoBios(Memory& memory, VideoBus& bus, const VideoConfig& config)
    : memory_(memory), bus_(bus), config_(config),
      family_(ega_family(config)) {}

u8 VideoBios::bda8(u16 offset) const { return memory_.get(BIOS_DATA + offset); }
u16 VideoBios::bda16(u16 offset) const { return memory_.get16(BIOS_DATA + offset); }
void VideoBios::set_bda8(u16 offset, u8 value) { memory_.set(BIOS_DATA + offset, value); }
void VideoBios::set_bda16(u16 offset, u16 value) { memory_.set16(BIOS_DATA + offset, value); }

// The card that the motherboard routines drive: the one preset, or the one
// beside an inactive EGA/VGA (an MDA beside a colour display, a CGA beside
// a monochrome one).
Adapter VideoBios::card_6845() const {
    if (!config_.ega_inactive) return config_.adapter;
    return config_.mono_display ? Adapter::cga : Adapter::mda;
}

ScanLines VideoBios::scan_lines() const {
    u8 flags = bda8(VGA_FLAGS);
    if (flags & VGA_400_LINES) return ScanLines::lines400;
    if (flags & VGA_200_LINES) return ScanLines::lines200;
    return ScanLines::lines350;
}

void VideoBios::crtc_write(u8 index, u8 value) {
    u16 port = bda16(0x63);
    bus_.out(port, index);
    bus_.out(static_cast<u16>(port + 1), value);
}

u16 VideoBios::ega_status_port() const {
    bool colour = ega_mode_ ? (ega_mode_->misc & 1) : !config_.mono_display;
    return colour ? 0x3DA : 0x3BA;
}

// Each attribute access starts from the index state of the flip-flop.
void VideoBios::attribute_write(u8 index, u8 value) {
    bus_.in(ega_status_port());
    bus_.out(0x3C0, index);
    bus_.out(0x3C0, value);
}

// The BIOS gives the palette back to the display after touching it.
void VideoBios::attribute_done() {
    bus_.in(ega_status_port());
    bus_.out(0x3C0, 0x20);
}

void VideoBios::int10(platform::Regs& r) {
    if (config_.extended_mode_call != 0 && r.ax == config_.extended_mode_call) {
        set_mode(low_byte(r.bx));
        return;
    }
    u8 ah = high_byte(r.ax);
    u8 al = low_byte(r.ax);
    switch (ah) {
    case 0x00: set_mode(al); break;
    case 0x01: set_cursor_shape(r.cx); break;
    case 0x02: set_cursor_position(high_byte(r.bx), r.dx); break;
    case 0x03: read_cursor(r); break;
    case 0x05: select_page(al); break;
    case 0x06: scroll_up(r); break;
    case 0x0B: set_colour(high_byte(r.bx), low_byte(r.bx)); break;
    case 0x0F: read_mode(r); break;
    case 0x10:
        if (ega_bios()) palette_function(r);
        break;
    case 0x11:
        if (ega_bios()) font_function(r);
        break;
    case 0x12:
        if (ega_bios()) alternate_select(r);
        break;
    case 0x1A:
        if (vga()) display_combination(r);
        break;
    case 0x4F:
        if (config_.vbe.present) vbe_function(r);
        break;
    default:
        if (missing_function(ah))
            throw RunError(fmt::format("the viewer called INT 10h function {:02X}h, which the simulated video BIOS does not have", ah));
        break;
    }
}

// Function 0Fh: AL the mode (on an EGA or VGA with bit 7 of the last mode
// set's AL), AH the columns, BH the page shown.
void VideoBios::read_mode(platform::Regs& r) {
    u8 mode = bda8(0x49);
    if (ega_bios()) mode = static_cast<u8>(mode | (bda8(0x87) & 0x80));
    r.ax = make_word(low_byte(bda16(0x4A)), mode);
    r.bx = make_word(bda8(0x62), low_byte(r.bx));
}

// Bits 4-5 of the equipment word name the display the BIOS starts with; an
// EGA or VGA BIOS sets them to the kind of each mode it sets.
void VideoBios::set_equipment_display(bool mono) {
    u16 equipment = memory_.get16(EQUIPMENT_WORD);
    equipment = static_cast<u16>((equipment & ~EQUIPMENT_DISPLAY) | (mono ? EQUIPMENT_MONO : EQUIPMENT_COLOUR_80));
    memory_.set16(EQUIPMENT_WORD, equipment);
}

void VideoBios::power_on() {
    memory_.set16(EQUIPMENT_WORD, EQUIPMENT_ONE_DISKETTE);
    set_equipment_display(ega_active() ? config_.mono_display : card_6845() != Adapter::cga);
    if (ega_bios()) {
        write_rom();
        u8 info = EGA_MEMORY_256K | (config_.mono_display ? EGA_MONO_DISPLAY : 0) | (config_.ega_inactive ? EGA_NOT_ACTIVE : 0);
        set_bda8(EGA_INFO, info);
        set_bda8(EGA_SWITCHES, config_.mono_display ? 0x0B : 0x09);
    }
    if (vga()) set_bda8(VGA_FLAGS, VGA_ACTIVE | VGA_400_LINES | (config_.mono_display ? VGA_GREY_SUMMING | VGA_MONO_DISPLAY : 0));
    // An inactive EGA/VGA still gets its own display's mode at power-on.
    if (config_.ega_inactive) set_ega_mode(config_.mono_display ? 7 : 3);
    set_entry_display();
}

// The entry display as DOS and a MODE command would have left it. A MODE
// command sets wide text by the BIOS's own mode number, so a VBE that
// refuses the mode later still finds it at entry.
void VideoBios::set_entry_display() {
    const EntryDisplay& e = config_.entry;
    platform::Regs r;
    if (e.columns == 132) {
        r = call(vbe_bios_mode(wide_text_vbe_mode(e.rows)));
        int10(r);
    } else if (e.rows == 28 || e.rows == 43 || e.rows == 50) {
        r = call(e.rows == 43 ? 0x1201 : 0x1202, 0x0030);
        int10(r);
        r = call(e.mode);
        int10(r);
        r = call(e.rows == 28 ? 0x1111 : 0x1112);
        int10(r);
    } else {
        if (e.lines != 0) {
            r = call(e.lines == 350 ? 0x1201 : 0x1202, 0x0030);
            int10(r);
        }
        r = call(e.mode);
        int10(r);
    }
    if (e.page != 0) {
        r = call(static_cast<u16>(0x0500 | e.page));
        int10(r);
    }
}

void VideoBios::write_rom() {
    u32 rom = linear_address(VIDEO_ROM_SEGMENT, 0);
    memory_.set16(rom, 0xAA55);
    memory_.set(rom + 2, 0x40);  // 32 KB
    memory_.copy_in(rom + ROM_FONT_8X8_OFFSET, ROM_FONT_8X8);
    memory_.copy_in(rom + ROM_FONT_8X14_OFFSET, ROM_FONT_8X14);
    memory_.copy_in(rom + ROM_FONT_8X16_OFFSET, ROM_FONT_8X16);
    // INT 43h: the graphics characters; INT 1Fh: their upper half.
    memory_.set16(VECTOR_43, ROM_FONT_8X8_OFFSET);
    memory_.set16(VECTOR_43 + 2, VIDEO_ROM_SEGMENT);
    memory_.set16(VECTOR_1F, ROM_FONT_8X8_OFFSET + 128 * 8);
    memory_.set16(VECTOR_1F + 2, VIDEO_ROM_SEGMENT);
    if (!config_.vbe.present) return;
    constexpr char OEM[] = "vitrine SVGA";
    for (std::size_t i = 0; i < sizeof OEM; ++i) memory_.set(rom + ROM_VBE_OEM_OFFSET + static_cast<u32>(i), static_cast<u8>(OEM[i]));
    u32 list = rom + ROM_VBE_MODES_OFFSET;
    for (std::size_t i = 0; i < VBE_TEXT_MODES.size(); ++i) {
        if (!config_.vbe.modes[i].listed) continue;
        memory_.set16(list, VBE_TEXT_MODES[i]);
        list += 2;
    }
    memory_.set16(list, 0xFFFF);
}

}  // namespace sim
