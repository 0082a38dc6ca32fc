#include "sim/video/ega_card.h"


namespace sim {

namespace {

constexpr u8 PALETTE_ADDRESS_SOURCE = 0x20;
constexpr u8 SCREEN_OFF = 0x20;
constexpr u8 IO_ADDRESS_COLOUR = 0x01;
constexpr u8 CRTC_PROTECT = 0x80;

}  // namespace

// The VGA's CRTC reads back every register; the EGA's only the start
// address, cursor location and light pen (0Ch-11h).
EgaCard::EgaCard(const Clock& clock, bool retraces, bool vga, bool mono_display)
    : raster_(clock, retraces), vga_(vga), mono_display_(mono_display), crtc_(25, vga ? 0x00 : 0x0C, vga ? 0x18 : 0x11) {
}

bool EgaCard::read_port(u16 port, u8& value) {
    u16 base = crtc_base();
    if (port == base + 0x4 && vga_) {
        value = crtc_.index();
        return true;
    }
    if (port == base + 0x5) return crtc_.read_data(value);
    if (port == base + 0xA) {
        // Input status 1; the read puts the attribute flip-flop in the index state.
        attr_data_next_ = false;
        value = input_status();
        return true;
    }
    if (port == 0x3C2) {
        value = 0x10;  // input status 0: switch sense
        return true;
    }
    return vga_ && read_vga_port(port, value);
}

// Registers that only the VGA reads back.
bool EgaCard::read_vga_port(u16 port, u8& value) {
    switch (port) {
    case 0x3C0: value = attr_index_; return true;
    case 0x3C1:
        if ((attr_index_ & 0x1F) > 0x14) return false;
        value = attr_[attr_index_ & 0x1F];
        return true;
    case 0x3C4: value = seq_index_; return true;
    case 0x3C5:
        if (seq_index_ > 4) return false;
        value = seq_[seq_index_];
        return true;
    case 0x3C6: value = dac_mask_; return true;
    case 0x3C7: value = dac_reading_ ? 0x03 : 0x00; return true;
    case 0x3C8: value = dac_index_; return true;
    case 0x3C9: value = read_dac(); return true;
    case 0x3CA: value = 0x00; return true;
    case 0x3CC: value = misc_; return true;
    case 0x3CE: value = gc_index_; return true;
    case 0x3CF:
        if (gc_index_ > 8) return false;
        value = gc_[gc_index_];
        return true;
    default: return false;
    }
}

StatusSchedule EgaCard::schedule(u16 port) const {
    return port == crtc_base() + 0xA ? raster_.schedule(status_, 0x01, LineSignal::display) : StatusSchedule{};
}

bool EgaCard::write_port(u16 port, u8 value) {
    raster_.retime();
    u16 base = crtc_base();
    if (port == base + 0x4) {
        crtc_.write_index(value & 0x1F);
        return true;
    }
    if (port == base + 0x5) {
        // The VGA's protect bit (11h bit 7) locks 00h-07h, all but 07h bit 4.
        u8 i = crtc_.index();
        bool locked = vga_ && (crtc_.reg(0x11) & CRTC_PROTECT) && i <= 7;
        if (!locked) crtc_.write_data(value);
        else if (i == 7) crtc_.write_data(static_cast<u8>((crtc_.reg(7) & ~0x10) | (value & 0x10)));
        return true;
    }
    if (port == base + 0xA) return true;  // feature control
    switch (port) {
    case 0x3C0: return write_attribute(value);
    case 0x3C2: misc_ = value; return true;
    case 0x3C4: seq_index_ = value & 0x07; return true;
    case 0x3C5:
        if (seq_index_ <= 4) seq_[seq_index_] = value;
        return true;
    case 0x3CE: gc_index_ = value & 0x0F; return true;
    case 0x3CF:
        if (gc_index_ <= 8) gc_[gc_index_] = value;
        return true;
    default: break;
    }
    if (!vga_) return false;
    switch (port) {
    case 0x3C6: dac_mask_ = value; return true;
    case 0x3C7:
    case 0x3C8:
        dac_index_ = value;
        dac_component_ = 0;
        dac_reading_ = port == 0x3C7;
        return true;
    case 0x3C9: write_dac(value); return true;
    default: return false;
    }
}

// The palette registers take a value only while the processor owns them,
// that is while the palette address source bit is clear (picture blank).
bool EgaCard::write_attribute(u8 value) {
    if (!attr_data_next_) {
        attr_index_ = value & 0x3F;
        attr_data_next_ = true;
        return true;
    }
    attr_data_next_ = false;
    u8 i = attr_index_ & 0x1F;
    if (i < 0x10 && (attr_index_ & PALETTE_ADDRESS_SOURCE)) return true;
    if (i <= (vga_ ? 0x14 : 0x13)) attr_[i] = value;
    return true;
}

// Three writes (red, green, blue) load one colour register; six bits each.
void EgaCard::write_dac(u8 value) {
    dac_latch_[dac_component_++] = value & 0x3F;
    if (dac_component_ < 3) return;
    for (std::size_t c = 0; c < 3; ++c) dac_[dac_index_ * 3 + c] = dac_latch_[c];
    dac_component_ = 0;
    ++dac_index_;
}

u8 EgaCard::read_dac() {
    u8 value = dac_[dac_index_ * 3 + dac_component_];
    if (++dac_component_ == 3) {
        dac_component_ = 0;
        ++dac_index_;
    }
    return value;
}

bool EgaCard::picture_visible() const {
    return (attr_index_ & PALETTE_ADDRESS_SOURCE) && !(vga_ && (seq_[1] & SCREEN_OFF));
}

u16 EgaCard::displayed_lines() const {
    u16 end = crtc_.reg(0x12);
    u8 overflow = crtc_.reg(0x07);
    end |= static_cast<u16>((overflow & 0x02) << 7);
    if (vga_) end |= static_cast<u16>((overflow & 0x40) << 3);
    return static_cast<u16>(end + 1);
}

// The dot clock that the miscellaneous output selects (14.318 or 16.257 MHz
// on the EGA, 25.175 or 28.322 MHz on the VGA), 8 or 9 dots a character
// clock, halved for the 40-column and 320-dot modes. The totals count from
// 0, the VGA's horizontal one 5 clocks short; the vertical retrace ends
// where the line count's low four bits match the end register.
RasterTiming EgaCard::timing() const {
    RasterTiming t;
    const bool second_clock = (misc_ & 0x0C) == 0x04;
    t.dot_hz = vga_ ? (second_clock ? 28'322'000 : 25'175'000) : (second_clock ? 16'257'000 : 14'318'180);
    t.dots_per_char = static_cast<u16>(((seq_[1] & 0x01) ? 8 : 9) * ((seq_[1] & 0x08) ? 2 : 1));
    t.h_total = static_cast<u16>(crtc_.reg(0x00) + (vga_ ? 5 : 2));
    t.h_display = static_cast<u16>(crtc_.reg(0x01) + 1);
    t.h_sync_start = crtc_.reg(0x04);
    t.h_sync_end = static_cast<u16>(t.h_sync_start + ((crtc_.reg(0x05) - crtc_.reg(0x04)) & 0x1F));
    const u8 overflow = crtc_.reg(0x07);
    u16 total = static_cast<u16>(crtc_.reg(0x06) | (overflow & 0x01) << 8);
    u16 sync = static_cast<u16>(crtc_.reg(0x10) | (overflow & 0x04) << 6);
    if (vga_) {
        total = static_cast<u16>(total | (overflow & 0x20) << 4);
        sync = static_cast<u16>(sync | (overflow & 0x80) << 2);
    }
    t.v_total = static_cast<u16>(total + (vga_ ? 2 : 1));
    t.v_display = displayed_lines();
    t.v_sync_start = sync;
    t.v_sync_end = static_cast<u16>(sync + ((crtc_.reg(0x11) - sync) & 0x0F));
    return t;
}

// Input status 1: bit 0 set while the display is not enabled (either
// retrace), bit 3 during the vertical retrace.
u8 EgaCard::input_status() {
    if (!raster_.timed()) raster_.set_timing(timing());
    const BeamPosition at = raster_.beam();
    return status_ = static_cast<u8>((at.in_picture ? 0x00 : 0x01) | (at.v_sync ? 0x08 : 0x00));
}

std::vector<u8> EgaCard::processor_view(bool odd_even) const {
    if (!odd_even) return {planes_[0].begin(), planes_[0].begin() + Snapshot::VIDEO_BYTES};
    std::vector<u8> view(Snapshot::VIDEO_BYTES);
    const u8* characters = planes_[0].data();
    const u8* attributes = planes_[1].data();
    for (u32 x = 0; x < Snapshot::VIDEO_BYTES; x += 2) {
        view[x] = characters[x];
        view[x + 1] = attributes[x];
    }
    return view;
}

void EgaCard::fill_snapshot(Snapshot& s) const {
    s.visible = picture_visible();
    s.monochrome = mono_display_;
    for (std::size_t i = 0; i < 16; ++i) s.attribute_palette[i] = attr_[i];
    s.overscan = attr_[0x11];
    s.attribute_mode = attr_[0x10];
    s.colour_plane_enable = attr_[0x12];
    s.blink = (attr_[0x10] & 0x08) != 0;
    if (vga_) s.dac.assign(dac_.begin(), dac_.end());
    s.char_map_select = seq_[3];
    s.font_block0.assign(planes_[2].begin(), planes_[2].begin() + Snapshot::FONT_BLOCK_BYTES);
    s.font_block1.assign(planes_[2].begin() + FONT_BLOCK1, planes_[2].begin() + FONT_BLOCK1 + Snapshot::FONT_BLOCK_BYTES);
    bool byte_mode = (crtc_.reg(0x17) & 0x40) != 0;
    s.display_start = static_cast<u16>(byte_mode ? crtc_.start_address() : crtc_.start_address() * 2);
    u8 scan_repeat = vga_ && (crtc_.reg(0x09) & 0x80) ? 2 : 1;
    u8 map = (gc_[6] >> 2) & 3;
    if ((gc_[6] & 0x01) == 0) {
        s.kind = ScreenKind::text;
        s.video_segment = map == 3 ? 0xB800 : map == 2 ? 0xB000 : (misc_ & IO_ADDRESS_COLOUR) ? 0xB800 : 0xB000;
        s.video = processor_view(true);
        s.char_height = static_cast<u8>((crtc_.reg(0x09) & 0x1F) + 1);
        s.char_width = (seq_[1] & 0x01) ? 8 : 9;
        s.columns = static_cast<u16>(crtc_.reg(0x01) + 1);
        s.rows = static_cast<u16>(displayed_lines() / (s.char_height * scan_repeat));
        s.scan_lines = static_cast<u16>(displayed_lines() / scan_repeat);
        s.cursor = text_cursor(crtc_, s.columns, s.rows, (crtc_.reg(0x0A) & 0x20) != 0);
        return;
    }
    bool cga = (gc_[5] & 0x20) || map == 3;
    s.kind = cga ? ScreenKind::cga : ScreenKind::graphics;
    s.video_segment = cga ? 0xB800 : 0xA000;
    s.video = processor_view(cga && (gc_[5] & 0x10));
    u8 dots_per_pixel = (attr_[0x10] & 0x40) ? 2 : 1;
    s.columns = static_cast<u16>((crtc_.reg(0x01) + 1) * 8 / dots_per_pixel);
    // Without the CGA bank addressing (CRTC mode control bit 0 clear), each
    // row of the cell repeats the same line.
    u8 line_repeat = (crtc_.reg(0x17) & 0x01) ? static_cast<u8>((crtc_.reg(0x09) & 0x1F) + 1) : 1;
    s.rows = static_cast<u16>(displayed_lines() / scan_repeat / line_repeat);
    s.cursor.shape = crtc_.cursor_shape();
}

}  // namespace sim
