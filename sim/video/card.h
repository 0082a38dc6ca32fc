#pragma once
// One display adapter on the bus of the simulated PC.

#include <span>

#include "sim/video/raster.h"
#include "sim/video/snapshot.h"

namespace sim {

class Card {
public:
    virtual ~Card() = default;
    // false: no register of this card answers at that port.
    virtual bool read_port(u16 port, u8& value) = 0;
    virtual bool write_port(u16 port, u8 value) = 0;
    virtual bool owns_memory(u32 address) const = 0;
    virtual u8 read_memory(u32 address) = 0;
    virtual void write_memory(u32 address, u8 value) = 0;
    // Bytes one after another from an address on, all of them the card's.
    virtual void read_block(u32 address, std::span<u8> bytes) {
        for (u8& byte : bytes) byte = read_memory(address++);
    }
    virtual void write_block(u32 address, std::span<const u8> bytes) {
        for (u8 byte : bytes) write_memory(address++, byte);
    }
    virtual bool picture_visible() const = 0;
    // What reads of the port, one after another with nothing between, go
    // on giving after the last one; by default nothing is known ahead.
    virtual StatusSchedule schedule(u16) const { return {}; }
    // Fills what the card's registers and memory say; the BIOS mode byte and
    // colour select of non-CGA cards come from the caller.
    virtual void fill_snapshot(Snapshot& s) const = 0;
};

}  // namespace sim
