// The EGA/VGA BIOS's own functions: 10h palette, 11h character generator,
// 12h alternate select, 1Ah display combination (VGA).
#include <algorithm>

#include "sim/memory.h"
#include "sim/video/bios.h"
#include "sim/video/rom_fonts.h"
#include "sim/video/video_rom.h"
#include "record/sizes.h"

namespace sim {

namespace {

constexpr u8 FUNCTION_SUPPORTED = 0x12;  // AL after a VGA's function 12h
constexpr u8 VGA_FLAGS_LINES = 0x90;     // 0040:0089h bits 7 and 4
constexpr u8 PALETTE_LOADING_OFF = 0x08;
constexpr u32 FONT_WINDOW = 0xA0000;
constexpr u8 ATTRIBUTE_MODE_CONTROL = 0x10;
constexpr u8 ATTRIBUTE_BLINK = 0x08;
constexpr u8 MODE_SELECT_BLINK = 0x20;

}  // namespace

void VideoBios::palette_function(platform::Regs& r) {
    u8 al = low_byte(r.ax);
    u8 bl = low_byte(r.bx);
    if (al == 0x00) {
        if (bl > (vga() ? 0x14 : 0x13)) return;
        attribute_write(bl, high_byte(r.bx));
        if (ega_mode_ && bl < ega_mode_->attr.size()) ega_mode_->attr[bl] = high_byte(r.bx);
        attribute_done();
    } else if (al == 0x02) {
        u32 table = linear_address(r.es, r.dx);
        for (u8 i = 0; i < 17; ++i) {
            u8 index = i < 16 ? i : 0x11;
            attribute_write(index, memory_.get(table + i));
            if (ega_mode_) ega_mode_->attr[index] = memory_.get(table + i);
        }
        attribute_done();
    } else if (al == 0x03) {
        toggle_blink(bl);
    } else if (al == 0x07 && vga()) {
        bus_.in(ega_status_port());
        bus_.out(0x3C0, bl & 0x1F);
        r.bx = make_word(bus_.in(0x3C1), bl);
        attribute_done();
    } else if (al == 0x12 && vga()) {
        u32 table = linear_address(r.es, r.dx);
        bus_.out(0x3C8, low_byte(r.bx));
        for (u32 i = 0; i < u32(r.cx) * 3; ++i) bus_.out(0x3C9, memory_.get(table + i));
    }
}

// AX = 1003h: BL = 0 makes attribute bit 7 a bright background, 1 makes it
// blink. The attribute mode control and BIOS byte 0065h (bit 5) follow, as
// IBM's EGA and VGA BIOS keep them.
void VideoBios::toggle_blink(u8 bl) {
    if (!ega_mode_ || bl > 1) return;
    u8& mode_control = ega_mode_->attr[ATTRIBUTE_MODE_CONTROL];
    mode_control = static_cast<u8>(bl ? mode_control | ATTRIBUTE_BLINK : mode_control & ~ATTRIBUTE_BLINK);
    attribute_write(ATTRIBUTE_MODE_CONTROL, mode_control);
    attribute_done();
    const u8 select = bda8(0x65);
    set_bda8(0x65, static_cast<u8>(bl ? select | MODE_SELECT_BLINK : select & ~MODE_SELECT_BLINK));
}

void VideoBios::font_function(platform::Regs& r) {
    u8 al = low_byte(r.ax);
    u8 block = low_byte(r.bx);
    switch (al) {
    case 0x03:
        bus_.out(0x3C4, 0x03);
        bus_.out(0x3C5, block & (vga() ? 0x3F : 0x0F));
        return;
    case 0x00:
    case 0x10: {
        u8 height = high_byte(r.bx);
        std::vector<u8> patterns(std::size_t(r.cx) * height);
        for (std::size_t i = 0; i < patterns.size(); ++i)
            patterns[i] = memory_.get(linear_address(r.es, static_cast<u16>(r.bp + i)));
        load_font(patterns, r.cx, r.dx, block, height);
        if (al == 0x10) recalculate_text(height);
        return;
    }
    case 0x01:
    case 0x11:
        load_font(ROM_FONT_8X14, 256, 0, block, 14);
        if (al == 0x11) recalculate_text(14);
        return;
    case 0x02:
    case 0x12:
        load_font(ROM_FONT_8X8, 256, 0, block, 8);
        if (al == 0x12) recalculate_text(8);
        return;
    case 0x30: font_pointer(r); return;
    default: return;
    }
}

// Patterns go into plane 2, one 32-byte slot per character, with the plane
// mapped at A000h as the character generator routines map it.
void VideoBios::load_font(std::span<const u8> patterns, u16 count, u16 first, u8 block, u8 height) {
    if (!ega_mode_ || height == 0) return;
    u32 base = (block & 3u) << 14;
    if (vga()) base |= (block & 4u) << 11;
    const std::array<std::pair<u8, u8>, 2> open_seq = {{{0x02, 0x04}, {0x04, 0x07}}};
    const std::array<std::pair<u8, u8>, 3> open_gc = {{{0x04, 0x02}, {0x05, 0x00}, {0x06, 0x04}}};
    for (auto [i, v] : open_seq) {
        bus_.out(0x3C4, i);
        bus_.out(0x3C5, v);
    }
    for (auto [i, v] : open_gc) graphics_write(i, v);
    const std::size_t lines = std::min<std::size_t>(height, viewer::FONT_SLOT_BYTES);
    for (u16 c = 0; c < count; ++c) {
        u32 slot = FONT_WINDOW + ((base + (u32(first) + c) * 32) & 0xFFFF);
        bus_.write_bytes(slot, patterns.subspan(std::size_t(c) * height, lines));
    }
    for (auto [i, v] : open_seq) {
        bus_.out(0x3C4, i);
        bus_.out(0x3C5, ega_mode_->seq[i - 1]);
    }
    for (auto [i, v] : open_gc) graphics_write(i, ega_mode_->gc[i]);
}

// After a font load with AL = 1xh: character height, rows and the CRTC's
// cell follow the new height, on the scan lines of the mode.
void VideoBios::recalculate_text(u8 height) {
    if (!ega_mode_ || ega_mode_->info.kind != ModeKind::text || height == 0) return;
    u8 rows = static_cast<u8>(ega_mode_->text_lines / height);
    if (rows == 0) return;
    u8& max_scan = ega_mode_->crtc[0x09];
    max_scan = static_cast<u8>((max_scan & 0xE0) | ((height - 1) & 0x1F));
    crtc_write(0x09, max_scan);
    if (ega_mode_->info.mono) {
        ega_mode_->crtc[0x14] = static_cast<u8>(height - 1);
        crtc_write(0x14, ega_mode_->crtc[0x14]);
    }
    set_bda16(0x85, height);
    set_bda8(0x84, static_cast<u8>(rows - 1));
    u16 columns = bda16(0x4A);
    set_bda16(0x4C, static_cast<u16>(((columns * rows * 2) | 0xFF) + 1));
    set_cursor_shape(height == 8 ? 0x0607 : make_word(static_cast<u8>(height - 3), static_cast<u8>(height - 2)));
}

// AX = 1130h: CX = character height, DL = rows - 1, ES:BP = the font that BH names.
void VideoBios::font_pointer(platform::Regs& r) {
    r.cx = bda16(0x85);
    r.dx = make_word(high_byte(r.dx), bda8(0x84));
    u8 which = high_byte(r.bx);
    if (which == 0 || which == 1) {
        u32 vector = which == 0 ? 0x1F * 4 : 0x43 * 4;
        r.bp = memory_.get16(vector);
        r.es = memory_.get16(vector + 2);
        return;
    }
    u16 offset = 0;
    switch (which) {
    case 2: offset = ROM_FONT_8X14_OFFSET; break;
    case 3: offset = ROM_FONT_8X8_OFFSET; break;
    case 4: offset = ROM_FONT_8X8_OFFSET + 128 * 8; break;
    case 6:
        if (!vga()) return;
        offset = ROM_FONT_8X16_OFFSET;
        break;
    default: return;
    }
    r.es = VIDEO_ROM_SEGMENT;
    r.bp = offset;
}

void VideoBios::alternate_select(platform::Regs& r) {
    u8 bl = low_byte(r.bx);
    u8 al = low_byte(r.ax);
    if (bl == 0x10) {
        ega_information(r);
        return;
    }
    if (bl == 0x20) {
        if (vga()) r.ax = make_word(high_byte(r.ax), FUNCTION_SUPPORTED);
        return;
    }
    if (!vga()) return;
    u8 flags = bda8(0x89);
    if (bl == 0x30) {
        if (al > 2) return;
        constexpr u8 LINES_BITS[3] = {0x80, 0x00, 0x10};  // 200, 350, 400 scan lines
        set_bda8(0x89, static_cast<u8>((flags & ~VGA_FLAGS_LINES) | LINES_BITS[al]));
    } else if (bl == 0x31) {
        if (al > 1) return;
        set_bda8(0x89, static_cast<u8>(al ? flags | PALETTE_LOADING_OFF : flags & ~PALETTE_LOADING_OFF));
    } else {
        return;
    }
    r.ax = make_word(high_byte(r.ax), FUNCTION_SUPPORTED);
}

// BL = 10h: BH 0 for a colour display, 1 for a monochrome one; BL the
// memory (3: 256 KB); CH the feature bits and CL the switches, as the BIOS
// keeps them in 0040:0088h.
void VideoBios::ega_information(platform::Regs& r) {
    const u8 switches = bda8(0x88);
    r.bx = make_word(config_.mono_display ? 1 : 0, 0x03);
    r.cx = make_word(static_cast<u8>(switches >> 4), switches & 0x0F);
}

// Display combination codes: 01h MDA, 02h CGA, 07h VGA monochrome, 08h VGA colour.
u8 VideoBios::display_code() const { return config_.mono_display ? 0x07 : 0x08; }

void VideoBios::display_combination(platform::Regs& r) {
    if (low_byte(r.ax) != 0x00) return;
    u8 active = display_code(), alternate = 0x00;
    if (config_.ega_inactive) {
        alternate = active;
        active = card_6845() == Adapter::mda ? 0x01 : 0x02;
    }
    r.ax = make_word(high_byte(r.ax), 0x1A);
    r.bx = make_word(alternate, active);
}

}  // namespace sim
