#include "sim/video/mono_card.h"

#include <algorithm>

#include "sim/video/rom_fonts.h"

namespace sim {

namespace {

constexpr u32 PAGE0 = 0xB0000;
constexpr u32 PAGE1 = 0xB8000;
constexpr u32 PAGE_BYTES = 0x8000;
constexpr u32 MDA_BYTES = 0x1000;

constexpr u8 GRAPHICS = 0x02;
constexpr u8 VIDEO_ENABLE = 0x08;
constexpr u8 BLINK = 0x20;
constexpr u8 PAGE_SELECT = 0x80;
constexpr u8 ALLOW_GRAPHICS = 0x01;
constexpr u8 ALLOW_PAGE1 = 0x02;

}  // namespace

MonoCard::MonoCard(const Clock& clock, bool retraces, bool hercules)
    : raster_(clock, retraces), hercules_(hercules), memory_(hercules ? 2 * PAGE_BYTES : MDA_BYTES, 0) {}

// The 16.257 MHz crystal: 9 dots to a character clock in text, 16 in the
// Hercules graphics mode.
RasterTiming MonoCard::timing() const { return crtc_6845_timing(crtc_, 16'257'000, graphics() ? 16 : 9); }

// Bit 0 is the horizontal drive and bit 3 the video signal: set while the
// beam draws a lit dot, so clear whenever the picture is off. The MDA reads
// its unused bits 4-7 as ones; the Hercules card's bit 7 is the vertical
// sync. Its sense is not documented where this was written: set during the
// sync, as the 6845 drives its VSYNC output, is the guess.
u8 MonoCard::status() {
    if (!raster_.timed()) raster_.set_timing(timing());
    const BeamPosition at = raster_.beam();
    const u8 value = static_cast<u8>((at.h_sync ? 0x01 : 0x00) | (video_signal(at) ? 0x08 : 0x00));
    return status_ = hercules_ ? static_cast<u8>(value | (at.v_sync ? 0x80 : 0x00)) : static_cast<u8>(0xF0 | value);
}

bool MonoCard::video_signal(const BeamPosition& at) const {
    if (!raster_.retraces() || !picture_visible() || !at.in_picture) return false;
    const u32 dot = raster_.dot(at);
    return graphics() ? graphics_dot(at.line, dot) : text_dot(at.line, dot);
}

// The dot of a character cell in the ROM's 8 x 14 patterns, the ninth
// column repeating the eighth for the line characters C0h-DFh. Attributes
// 00h, 08h, 80h and 88h show nothing, 70h-type reverse video lights the
// background, and foreground 1 underlines on the cell's last line. The
// cursor and blinking are left out.
bool MonoCard::text_dot(u32 line, u32 dot) const {
    const u32 row_lines = (crtc_.reg(9) & 0x1Fu) + 1;
    const u32 cell = crtc_.start_address() + line / row_lines * crtc_.reg(1) + dot / 9;
    const u8 character = memory_[(2 * cell) % memory_.size()];
    const u8 attribute = memory_[(2 * cell + 1) % memory_.size()];
    const u32 scan = line % row_lines, column = dot % 9;
    const u32 pattern_column = column == 8 ? (character >= 0xC0 && character <= 0xDF ? 7 : 8) : column;
    const bool pattern = scan < 14 && pattern_column < 8 && ((ROM_FONT_8X14[character * 14u + scan] >> (7 - pattern_column)) & 1) != 0;
    switch (attribute & 0x77) {
    case 0x00: return false;
    case 0x70: return !pattern;
    default: return pattern || ((attribute & 0x07) == 0x01 && scan + 1 == row_lines);
    }
}

// Four banks of 8 KB hold every fourth line, 90 bytes of 720 dots each.
u8 MonoCard::graphics_byte(u32 line, u32 dot) const {
    const u32 page = (configuration_ & ALLOW_PAGE1) && (mode_control_ & PAGE_SELECT) ? PAGE_BYTES : 0;
    return memory_[(page + (line % 4) * 0x2000 + line / 4 * 90 + dot / 8) % memory_.size()];
}

bool MonoCard::graphics_dot(u32 line, u32 dot) const { return ((graphics_byte(line, dot) >> (7 - dot % 8)) & 1) != 0; }

// The 6845 answers at every even/odd port pair of 03B0h-03B7h.
bool MonoCard::read_port(u16 port, u8& value) {
    if ((port & 0xFFF8) == 0x3B0) {
        if ((port & 1) == 0) return false;
        return crtc_.read_data(value);
    }
    if (port != 0x3BA) return false;
    value = status();
    return true;
}

// The video signal changes from dot to dot on a line with lit dots; on any
// other the horizontal drive alone moves, up to the line's end.
StatusSchedule MonoCard::schedule(u16 port) const {
    if (port != 0x3BA) return {};
    StatusSchedule s = raster_.schedule(status_, 0x01, LineSignal::sync);
    if (!picture_visible() || !raster_.retraces()) return s;
    if (line_lit(raster_.line())) return {};
    s.horizon = std::min(s.horizon, raster_.line_end());
    return s;
}

// Whether any dot of the scan line is lit, cell by cell.
bool MonoCard::line_lit(u32 line) const {
    const u32 columns = crtc_.reg(1), row_lines = (crtc_.reg(9) & 0x1Fu) + 1;
    if (line >= (crtc_.reg(6) & 0x7Fu) * row_lines) return false;
    if (graphics()) {
        for (u32 dot = 0; dot < columns * 16; dot += 8)
            if (graphics_byte(line, dot) != 0) return true;
        return false;
    }
    const u32 scan = line % row_lines, wrap = static_cast<u32>(memory_.size()) - 1;  // 4 or 64 KB
    const u32 first = crtc_.start_address() + line / row_lines * columns;
    for (u32 column = 0; column < columns; ++column) {
        const u32 at = 2 * (first + column);
        const u8 character = memory_[at & wrap];
        const u8 attribute = memory_[(at + 1) & wrap];
        if ((attribute & 0x77) == 0x00) continue;
        if ((attribute & 0x77) == 0x70) return true;
        if ((attribute & 0x07) == 0x01 && scan + 1 == row_lines) return true;
        if (scan < 14 && ROM_FONT_8X14[character * 14u + scan] != 0) return true;
    }
    return false;
}

bool MonoCard::write_port(u16 port, u8 value) {
    raster_.retime();
    if ((port & 0xFFF8) == 0x3B0) {
        if ((port & 1) == 0) crtc_.write_index(value);
        else crtc_.write_data(value);
        return true;
    }
    if (port == 0x3B8) {
        mode_control_ = value;
        return true;
    }
    if (port == 0x3BF && hercules_) {
        configuration_ = value;
        return true;
    }
    return false;
}

bool MonoCard::owns_memory(u32 address) const {
    if (address >= PAGE0 && address < PAGE0 + PAGE_BYTES) return true;
    return hercules_ && (configuration_ & ALLOW_PAGE1) && address >= PAGE1 && address < PAGE1 + PAGE_BYTES;
}

u32 MonoCard::memory_offset(u32 address) const {
    if (!hercules_) return (address - PAGE0) % MDA_BYTES;
    return address - PAGE0;
}

u8 MonoCard::read_memory(u32 address) { return memory_[memory_offset(address)]; }

void MonoCard::write_memory(u32 address, u8 value) { memory_[memory_offset(address)] = value; }

void MonoCard::read_block(u32 address, std::span<u8> bytes) {
    for (u8& byte : bytes) byte = memory_[memory_offset(address++)];
}

void MonoCard::write_block(u32 address, std::span<const u8> bytes) {
    for (u8 byte : bytes) memory_[memory_offset(address++)] = byte;
}

bool MonoCard::picture_visible() const { return (mode_control_ & VIDEO_ENABLE) != 0; }

bool MonoCard::graphics() const { return hercules_ && (configuration_ & ALLOW_GRAPHICS) && (mode_control_ & GRAPHICS); }

void MonoCard::fill_snapshot(Snapshot& s) const {
    s.visible = picture_visible();
    s.monochrome = true;
    s.blink = (mode_control_ & BLINK) != 0;
    bool page1 = graphics() && (configuration_ & ALLOW_PAGE1) && (mode_control_ & PAGE_SELECT);
    s.video_segment = page1 ? 0xB800 : 0xB000;
    u32 base = page1 ? PAGE1 : PAGE0;
    s.video.resize(Snapshot::VIDEO_BYTES);
    for (u32 i = 0; i < Snapshot::VIDEO_BYTES; ++i) s.video[i] = memory_[memory_offset(base + i) % memory_.size()];
    s.display_start = static_cast<u16>(crtc_.start_address() * 2);
    s.cursor.shape = crtc_.cursor_shape();
    if (graphics()) {
        // Each character clock is 16 dots; each row of the CRTC is R9 + 1 scan lines.
        s.kind = ScreenKind::hercules;
        s.columns = static_cast<u16>(crtc_.reg(1) * 16);
        s.rows = static_cast<u16>(crtc_.reg(6) * ((crtc_.reg(9) & 0x1F) + 1));
        return;
    }
    s.kind = ScreenKind::text;
    s.columns = crtc_.reg(1);
    s.rows = crtc_.reg(6);
    s.char_height = static_cast<u8>((crtc_.reg(9) & 0x1F) + 1);
    s.char_width = 9;
    s.cursor = text_cursor(crtc_, s.columns, s.rows, (crtc_.reg(0x0A) & 0x60) == 0x20);
}

}  // namespace sim
