#include "sim/video/mono_card.h"

#include "sim/video/retrace.h"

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

MonoCard::MonoCard(Beam& beam, bool hercules)
    : beam_(beam), hercules_(hercules), memory_(hercules ? 2 * PAGE_BYTES : MDA_BYTES, 0) {}

// The 6845 answers at every even/odd port pair of 03B0h-03B7h.
bool MonoCard::read_port(u16 port, u8& value) {
    if ((port & 0xFFF8) == 0x3B0) {
        if ((port & 1) == 0) return false;
        return crtc_.read_data(value);
    }
    if (port != 0x3BA) return false;
    bool retrace = beam_.status_read_in_retrace();
    // Bit 3 is the video signal and bit 0 the horizontal drive, which both
    // move; only the Hercules card moves bit 7, with the vertical retrace.
    if (hercules_) value = retrace ? 0x89 : 0x00;
    else value = retrace ? 0xF9 : 0xF0;
    return true;
}

bool MonoCard::write_port(u16 port, u8 value) {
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
