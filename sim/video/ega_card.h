#pragma once
// The IBM Enhanced Graphics Adapter and Video Graphics Array: sequencer,
// CRT controller, graphics controller, attribute controller with its
// index/data flip-flop, miscellaneous output, the VGA's DAC, and 256 KB of
// memory in four planes (plane 2 holds the character generator).

#include <array>
#include <vector>

#include "sim/video/card.h"
#include "sim/video/crtc.h"
#include "sim/video/raster.h"

namespace sim {

class EgaCard : public Card {
public:
    static constexpr u32 PLANE_BYTES = 0x10000;
    static constexpr u16 FONT_BLOCK1 = 0x4000;

    EgaCard(const Clock& clock, bool retraces, bool vga, bool mono_display);

    bool read_port(u16 port, u8& value) override;
    bool write_port(u16 port, u8 value) override;
    bool owns_memory(u32 address) const override;
    u8 read_memory(u32 address) override;
    void write_memory(u32 address, u8 value) override;
    void read_block(u32 address, std::span<u8> bytes) override;
    void write_block(u32 address, std::span<const u8> bytes) override;
    bool picture_visible() const override;
    StatusSchedule schedule(u16 port) const override;
    void fill_snapshot(Snapshot& s) const override;

private:
    // Scan lines of the picture: vertical display end + 1.
    u16 displayed_lines() const;
    RasterTiming timing() const;
    u8 input_status();
    u16 crtc_base() const { return (misc_ & 0x01) ? 0x3D0 : 0x3B0; }
    bool read_vga_port(u16 port, u8& value);
    bool write_attribute(u8 value);
    void write_dac(u8 value);
    u8 read_dac();
    // Memory window of the graphics controller: offset of an address in it.
    bool window_offset(u32 address, u32& offset) const;
    u8 planes_for_write(u32 offset) const;
    u8 read_at(u32 offset);
    void write_at(u32 offset, u8 value);
    u32 plane_offset(u32 offset) const;
    u8 combine(u8 plane, u8 value) const;
    u8 compare_colour() const;
    std::vector<u8> processor_view(bool odd_even) const;

    Raster raster_;
    bool vga_, mono_display_;
    u8 misc_ = 0;
    u8 status_ = 0;  // the last input status read
    u8 seq_index_ = 0, gc_index_ = 0;
    std::array<u8, 8> seq_{};
    std::array<u8, 16> gc_{};
    Crtc crtc_;
    // The flip-flop: the next 03C0h write goes to the index (false) or the data (true).
    bool attr_data_next_ = false;
    u8 attr_index_ = 0;  // with bit 5, the palette address source
    std::array<u8, 0x20> attr_{};
    std::array<u8, 768> dac_{};
    u8 dac_mask_ = 0xFF;
    u8 dac_index_ = 0, dac_component_ = 0;
    bool dac_reading_ = false;
    std::array<u8, 3> dac_latch_{};
    std::array<std::array<u8, PLANE_BYTES>, 4> planes_{};
    std::array<u8, 4> latches_{};
};

}  // namespace sim
