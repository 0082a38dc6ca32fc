#pragma once
// The IBM Monochrome Display Adapter and the Hercules Graphics Card, which
// is an MDA with 64 KB of memory, a 720 x 348 graphics mode and a status
// bit 7 that follows the vertical retrace.

#include <vector>

#include "sim/video/card.h"
#include "sim/video/crtc.h"
#include "sim/video/raster.h"

namespace sim {

class MonoCard : public Card {
public:
    MonoCard(const Clock& clock, bool retraces, bool hercules);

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

    u8 mode_control() const { return mode_control_; }

private:
    bool graphics() const;
    // Offset in the card's memory of a processor address it owns.
    u32 memory_offset(u32 address) const;
    RasterTiming timing() const;
    u8 status();
    bool video_signal(const BeamPosition& at) const;
    bool text_dot(u32 line, u32 dot) const;
    u8 graphics_byte(u32 line, u32 dot) const;
    bool graphics_dot(u32 line, u32 dot) const;
    bool line_lit(u32 line) const;

    Raster raster_;
    bool hercules_;
    Crtc crtc_{18, 0x0E, 0x11};
    u8 mode_control_ = 0;
    u8 status_ = 0;  // the last status read
    u8 configuration_ = 0;
    std::vector<u8> memory_;
};

}  // namespace sim
