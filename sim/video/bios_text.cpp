// INT 10h functions 01h-03h (cursor), 05h (page), 06h (scroll up) and 0Bh
// (colour select), for every adapter.
#include <algorithm>

#include "sim/video/bios.h"

namespace sim {

namespace {

constexpr u8 CURSOR_EMULATION_OFF = 0x01;  // 0040:0087h

// The hardware cursor lines for a CGA-style shape in a taller cell, as the
// EGA/VGA BIOS's cursor emulation scales them; the underline of two lines
// lands where the mode set puts it (lines h - 3 and h - 2).
u16 emulated_shape(u16 shape, u8 height) {
    u8 start = (shape >> 8) & 0x3F;
    u8 end = shape & 0x1F;
    if (height <= 8 || end >= 8 || start >= 0x20) return shape;
    int scaled_end = (end + 1) * height / 8;
    if (end == start + 1) return make_word(static_cast<u8>(scaled_end - 3), static_cast<u8>(scaled_end - 2));
    return make_word(static_cast<u8>((start + 1) * height / 8 - 1), static_cast<u8>(scaled_end - 1));
}

// Mode 7 keeps the MDA's shapes of a 14-line cell (the BIOS data says
// 0B0Ch, as on IBM's VGA); in a taller cell the lines keep their place from
// the bottom, so that the MDA's underline is the mode set's. How IBM's BIOS
// maps other shapes is not known here: this rule is a guess.
u16 emulated_mono_shape(u16 shape, u8 height) {
    constexpr u8 MDA_CELL = 14;
    u8 start = (shape >> 8) & 0x3F;
    u8 end = shape & 0x1F;
    if (height <= MDA_CELL || end >= MDA_CELL || start >= MDA_CELL) return shape;
    const u8 lower = static_cast<u8>(height - MDA_CELL);
    return make_word(static_cast<u8>(start + lower), static_cast<u8>(end + lower));
}

}  // namespace

std::optional<ModeInfo> VideoBios::current_mode() const {
    u8 number = bda8(0x49);
    if (ega_active()) {
        auto mode = find_ega_mode(family_, number, scan_lines());
        if (mode) return mode->info;
        return std::nullopt;
    }
    auto mode = find_6845_mode(card_6845(), number);
    if (mode) return mode->info;
    return std::nullopt;
}

ModeKind VideoBios::current_kind() const {
    auto mode = current_mode();
    return mode ? mode->kind : ModeKind::text;
}

void VideoBios::set_cursor_shape(u16 shape) {
    set_bda16(0x60, shape);
    u16 lines = shape;
    if (ega_active() && !(bda8(0x87) & CURSOR_EMULATION_OFF))
        lines = bda8(0x49) == 7 ? emulated_mono_shape(shape, bda8(0x85)) : emulated_shape(shape, bda8(0x85));
    crtc_write(0x0A, high_byte(lines));
    crtc_write(0x0B, low_byte(lines));
}

void VideoBios::set_cursor_position(u8 page, u16 position) {
    page &= 7;
    set_bda16(static_cast<u16>(0x50 + 2 * page), position);
    if (page != bda8(0x62)) return;
    u16 columns = bda16(0x4A);
    u16 location = static_cast<u16>(bda16(0x4E) / 2 + high_byte(position) * columns + low_byte(position));
    crtc_write(0x0E, high_byte(location));
    crtc_write(0x0F, low_byte(location));
}

void VideoBios::read_cursor(platform::Regs& r) {
    r.dx = bda16(static_cast<u16>(0x50 + 2 * (high_byte(r.bx) & 7)));
    r.cx = bda16(0x60);
}

void VideoBios::select_page(u8 page) {
    auto mode = current_mode();
    if (!mode || page >= mode->pages) return;
    set_bda8(0x62, page);
    u16 start = static_cast<u16>(page * bda16(0x4C));
    set_bda16(0x4E, start);
    // Text and CGA graphics address the CRTC in words, the EGA's planes in bytes.
    bool words = mode->kind == ModeKind::text || mode->kind == ModeKind::cga;
    u16 crtc_start = words ? static_cast<u16>(start / 2) : start;
    crtc_write(0x0C, high_byte(crtc_start));
    crtc_write(0x0D, low_byte(crtc_start));
    set_cursor_position(page, bda16(static_cast<u16>(0x50 + 2 * page)));
}

// Function 06h: AL rows up (0: blank the window), BH the fill attribute or
// colour, CH/CL the top left and DH/DL the bottom right corner.
void VideoBios::scroll_up(const platform::Regs& r) {
    int columns = low_byte(bda16(0x4A));
    int rows = ega_active() ? bda8(0x84) + 1 : 25;
    int top = high_byte(r.cx), left = low_byte(r.cx);
    int bottom = std::min<int>(high_byte(r.dx), rows - 1), right = std::min<int>(low_byte(r.dx), columns - 1);
    if (top > bottom || left > right) return;
    int height = bottom - top + 1;
    int lines = low_byte(r.ax);
    if (lines == 0 || lines > height) lines = height;
    CellLayout layout = cell_layout();
    for (int row = top; row + lines <= bottom; ++row) copy_cells(layout, row + lines, row, left, right);
    for (int row = bottom - lines + 1; row <= bottom; ++row) fill_cells(layout, row, left, right, high_byte(r.bx));
}

void VideoBios::set_colour(u8 bh, u8 bl) {
    if (ega_active()) {
        set_ega_colour(bh, bl);
        return;
    }
    u8 select = bda8(0x66);
    if (bh == 0) select = static_cast<u8>((select & 0xE0) | (bl & 0x1F));
    else if (bh == 1) select = static_cast<u8>((select & 0xDF) | ((bl & 1) ? 0x20 : 0x00));
    else return;
    set_bda8(0x66, select);
    bus_.out(static_cast<u16>(bda16(0x63) + 5), select);
}

// In text modes the border; in graphics the background too, and in the
// 320 x 200 modes the intensity and palette of colours 1-3.
void VideoBios::set_ega_colour(u8 bh, u8 bl) {
    if (!ega_mode_ || bh > 1) return;
    if (config_.s3_text && bda8(0x49) > 7) {
        set_dosbox_wide_colour(bh, bl);
        return;
    }
    std::array<u8, 20>& attr = ega_mode_->attr;
    ModeKind kind = current_kind();
    bool cga_320 = kind == ModeKind::cga && bda8(0x49) != 6;
    if (bh == 0) {
        set_bda8(0x66, static_cast<u8>((bda8(0x66) & 0xE0) | (bl & 0x1F)));
        u8 colour = bl & 0x0F;
        if (colour & 0x08) colour += 0x08;
        attr[0x11] = colour;
        if (kind != ModeKind::text) attr[0] = colour;
        if (cga_320)
            for (std::size_t i = 1; i < 4; ++i) attr[i] = static_cast<u8>((attr[i] & ~0x10) | (bl & 0x10));
    } else {
        set_bda8(0x66, static_cast<u8>((bda8(0x66) & 0xDF) | ((bl & 1) ? 0x20 : 0x00)));
        if (cga_320)
            for (std::size_t i = 1; i < 4; ++i) attr[i] = static_cast<u8>((attr[i] & 0x10) | (2 * i + (bl & 1)));
    }
    if (kind != ModeKind::text) attribute_write(0x00, attr[0]);
    if (cga_320)
        for (u8 i = 1; i < 4; ++i) attribute_write(i, attr[i]);
    if (bh == 0) attribute_write(0x11, attr[0x11]);
    attribute_done();
}

// DOSBox's BIOS in its own modes beyond 7 (55h, 54h) does what it does in
// CGA graphics: either call sets attribute registers 1-3 to colours 2, 4, 6
// plus the palette bit of 0066h, with its intensity bit; the border call sets
// register 0 with the border.
void VideoBios::set_dosbox_wide_colour(u8 bh, u8 bl) {
    u8 select = bda8(0x66);
    if (bh == 0) select = static_cast<u8>((select & 0xE0) | (bl & 0x1F));
    else select = static_cast<u8>((select & 0xDF) | ((bl & 1) ? 0x20 : 0x00));
    set_bda8(0x66, select);
    std::array<u8, 20>& attr = ega_mode_->attr;
    if (bh == 0) {
        u8 colour = static_cast<u8>(((bl << 1) & 0x10) | (bl & 0x07));
        attr[0x11] = colour;
        attr[0] = colour;
        attribute_write(0x11, colour);
        attribute_write(0x00, colour);
    }
    u8 palette = bh == 0 ? static_cast<u8>((select & 0x20) >> 5) : static_cast<u8>(bl & 1);
    for (u8 i = 1; i < 4; ++i) {
        attr[i] = static_cast<u8>((select & 0x10) | (2 * i) | palette);
        attribute_write(i, attr[i]);
    }
    attribute_done();
}

}  // namespace sim
