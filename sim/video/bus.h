#pragma once
// The display adapters' ports and memory as the video BIOS reaches them:
// the same registers the program sees, but outside the program's trace.

#include <span>

#include "platform/types.h"

namespace sim {

class VideoBus {
public:
    virtual u8 in(u16 port) = 0;
    virtual void out(u16 port, u8 value) = 0;
    virtual u8 read(u32 address) = 0;
    virtual void write(u32 address, u8 value) = 0;
    // Words or bytes one after another from an address on.
    virtual void fill_words(u32 address, u32 bytes, u16 value) = 0;
    virtual void write_bytes(u32 address, std::span<const u8> bytes) = 0;

protected:
    ~VideoBus() = default;
};

}  // namespace sim
