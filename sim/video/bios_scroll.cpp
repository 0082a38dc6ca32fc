// The cells that INT 10h function 06h moves and blanks, in each kind of mode.
#include "sim/video/bios.h"

namespace sim {

// Works from the BIOS data area, so it describes the mode last recorded there. Text and planar
// bases include the active page's start at 4Eh; the other two kinds have a fixed base.
VideoBios::CellLayout VideoBios::cell_layout() const {
    CellLayout layout;
    layout.kind = current_kind();
    layout.columns = low_byte(bda16(0x4A));
    layout.lines = 8;
    layout.bytes = 1;
    switch (layout.kind) {
    case ModeKind::text:
        layout.base = (bda16(0x63) == 0x3B4 ? 0xB0000 : 0xB8000) + bda16(0x4E);
        layout.lines = 1;
        layout.bytes = 2;
        break;
    case ModeKind::cga:
        layout.base = 0xB8000;
        // At 320 dots a pixel takes two bits, so eight of them fill two bytes; at 640 dots one
        // byte is enough.
        layout.bytes = layout.columns == 40 ? 2 : 1;
        break;
    case ModeKind::planar:
        layout.base = 0xA0000 + bda16(0x4E);
        layout.lines = bda8(0x85);
        break;
    case ModeKind::packed256:
        layout.base = 0xA0000;
        layout.bytes = 8;
        break;
    }
    return layout;
}

// Address of the first byte of one scan line of a cell.
u32 VideoBios::cell_line(const CellLayout& l, int row, int line, int column) const {
    int y = row * l.lines + line;
    switch (l.kind) {
    case ModeKind::text: return l.base + static_cast<u32>((row * l.columns + column) * 2);
    case ModeKind::cga: return l.base + static_cast<u32>((y & 1) * 0x2000 + (y >> 1) * 80 + column * l.bytes);
    case ModeKind::planar: return l.base + static_cast<u32>(y * l.columns + column);
    case ModeKind::packed256: return l.base + static_cast<u32>(y * 320 + column * 8);
    }
    return l.base;
}

void VideoBios::graphics_write(u8 index, u8 value) {
    bus_.out(0x3CE, index);
    bus_.out(0x3CF, value);
}

// Needs ega_mode_ to be set, which both callers check through their planar flag. The list must
// cover every register that copy_cells and fill_cells change, or later writes by the program would
// go wrong.
void VideoBios::restore_write_registers() {
    for (u8 i : {u8{0}, u8{1}, u8{5}, u8{8}}) graphics_write(i, ega_mode_->gc[i]);
    bus_.out(0x3C4, 0x02);
    bus_.out(0x3C5, ega_mode_->seq[1]);
}

// The EGA's planes move through the latches (write mode 1).
void VideoBios::copy_cells(const CellLayout& l, int from_row, int to_row, int left, int right) {
    bool planar = l.kind == ModeKind::planar && ega_mode_;
    if (planar) {
        graphics_write(0x05, 0x01);
        bus_.out(0x3C4, 0x02);
        bus_.out(0x3C5, 0x0F);
    }
    int width = (right - left + 1) * l.bytes;
    for (int line = 0; line < l.lines; ++line) {
        u32 from = cell_line(l, from_row, line, left), to = cell_line(l, to_row, line, left);
        // In write mode 1 the read loads the latches with all four planes and the write stores
        // them, ignoring its value. Each byte must therefore be read and written before the next
        // one is read; a block copy would repeat the last latches.
        for (int i = 0; i < width; ++i) bus_.write(to + static_cast<u32>(i), bus_.read(from + static_cast<u32>(i)));
    }
    if (planar) restore_write_registers();
}

// Text gets blanks of the attribute; the EGA's planes the colour through
// set/reset; other graphics the byte itself.
void VideoBios::fill_cells(const CellLayout& l, int row, int left, int right, u8 fill) {
    bool planar = l.kind == ModeKind::planar && ega_mode_;
    if (planar) {
        // With set/reset enabled for all four planes and a bit mask of FFh, the colour comes from
        // the low four bits of fill and the data written does not matter.
        graphics_write(0x00, fill);
        graphics_write(0x01, 0x0F);
        graphics_write(0x05, 0x00);
        graphics_write(0x08, 0xFF);
        bus_.out(0x3C4, 0x02);
        bus_.out(0x3C5, 0x0F);
    }
    const u32 width = static_cast<u32>((right - left + 1) * l.bytes);
    // The character is the low byte and the attribute the high one: fill 07h gives 0720h.
    const u16 word = l.kind == ModeKind::text ? make_word(fill, 0x20) : make_word(fill, fill);
    for (int line = 0; line < l.lines; ++line) {
        const u32 to = cell_line(l, row, line, left);
        // Whole words go first and an odd last byte on its own: a width of 5 is 4 bytes here and 1
        // below. Rounding up would overwrite the cell to the right.
        bus_.fill_words(to, width & ~1u, word);
        if (width & 1) bus_.write(to + width - 1, fill);
    }
    if (planar) restore_write_registers();
}

}  // namespace sim
