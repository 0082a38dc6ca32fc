#pragma once
// A CRT controller (Motorola 6845 or the EGA/VGA's own): an index register
// and the registers it selects, of which only some can be read back.

#include <array>

#include "sim/video/raster.h"
#include "sim/video/snapshot.h"

namespace sim {

class Crtc {
public:
    // count: registers that exist; readable_from/to: the ones a read returns.
    Crtc(u8 count, u8 readable_from, u8 readable_to) : count_(count), readable_from_(readable_from), readable_to_(readable_to) {}

    void write_index(u8 value) { index_ = value; }
    u8 index() const { return index_; }
    void write_data(u8 value) {
        if (index_ < count_) regs_[index_] = value;
    }
    // false: the selected register is write-only or absent.
    bool read_data(u8& value) const {
        if (index_ >= count_ || index_ < readable_from_ || index_ > readable_to_) return false;
        value = regs_[index_];
        return true;
    }
    u8 reg(u8 i) const { return regs_[i]; }
    u16 start_address() const { return make_word(regs_[0x0C], regs_[0x0D]); }
    u16 cursor_location() const { return make_word(regs_[0x0E], regs_[0x0F]); }
    u16 cursor_shape() const { return make_word(regs_[0x0A], regs_[0x0B]); }

private:
    u8 count_, readable_from_, readable_to_;
    u8 index_ = 0;
    std::array<u8, 32> regs_{};
};

// The hardware cursor of a text screen of that many cells.
inline CursorSnapshot text_cursor(const Crtc& crtc, u16 columns, u16 rows, bool switched_off) {
    CursorSnapshot cursor;
    cursor.shape = crtc.cursor_shape();
    if (columns == 0) return cursor;
    u16 location = static_cast<u16>(crtc.cursor_location() - crtc.start_address());
    cursor.row = static_cast<u16>(location / columns);
    cursor.column = static_cast<u16>(location % columns);
    cursor.shown = !switched_off && cursor.row < rows;
    return cursor;
}

// The frame of a Motorola 6845 (MDA, Hercules, CGA): R0-R7 and R9, in
// character clocks and in rows of R9 + 1 scan lines; its vertical sync is
// always 16 lines long.
inline RasterTiming crtc_6845_timing(const Crtc& crtc, u32 dot_hz, u16 dots_per_char) {
    RasterTiming t;
    t.dot_hz = dot_hz;
    t.dots_per_char = dots_per_char;
    t.h_total = static_cast<u16>(crtc.reg(0) + 1);
    t.h_display = crtc.reg(1);
    t.h_sync_start = crtc.reg(2);
    t.h_sync_end = static_cast<u16>(crtc.reg(2) + (crtc.reg(3) & 0x0F));
    const u16 row_lines = static_cast<u16>((crtc.reg(9) & 0x1F) + 1);
    t.v_total = static_cast<u16>(((crtc.reg(4) & 0x7F) + 1) * row_lines + (crtc.reg(5) & 0x1F));
    t.v_display = static_cast<u16>((crtc.reg(6) & 0x7F) * row_lines);
    t.v_sync_start = static_cast<u16>((crtc.reg(7) & 0x7F) * row_lines);
    t.v_sync_end = static_cast<u16>(t.v_sync_start + 16);
    return t;
}

}  // namespace sim
