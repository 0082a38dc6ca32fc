#pragma once
// The display side of the simulated PC: adapter registers, video memory and
// the video BIOS. Without an adapter model every call goes unanswered.

#include <string>

#include "platform/platform.h"

namespace sim {

class Memory;
class Clock;

struct VideoConfig {
    std::string preset = "vga";
};

class Video {
public:
    Video(Memory& memory, Clock& clock, const VideoConfig& config);

    // Puts the power-on display state into the BIOS data area.
    void reset();
    void int10(platform::Regs& r);
    bool read_port(u16 port, u8& value);
    bool write_port(u16 port, u8 value);
    bool owns_memory(u32 address) const;
    u8 read_memory(u32 address);
    void write_memory(u32 address, u8 value);
    bool picture_visible() const;

private:
    Memory& memory_;
    Clock& clock_;
    VideoConfig config_;
};

}  // namespace sim
