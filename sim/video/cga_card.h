#pragma once
// The IBM Color/Graphics Monitor Adapter: 6845 CRTC at 03D4h/03D5h, mode
// control 03D8h, colour select 03D9h, status 03DAh, 16 KB at B800h.

#include <vector>

#include "sim/video/card.h"
#include "sim/video/crtc.h"
#include "sim/video/raster.h"

namespace sim {

class CgaCard : public Card {
public:
    CgaCard(const Clock& clock, bool retraces);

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
    u8 colour_select() const { return colour_select_; }

private:
    RasterTiming timing() const;
    u8 status();

    Raster raster_;
    Crtc crtc_{18, 0x0E, 0x11};
    u8 mode_control_ = 0;
    u8 status_ = 0;  // the last status read
    u8 colour_select_ = 0;
    std::vector<u8> memory_;
};

}  // namespace sim
