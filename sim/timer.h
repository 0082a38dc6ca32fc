#pragma once
// Channel 0 of the programmable interval timer as the BIOS leaves it: mode 3
// (square wave), count 0 (65,536), its two bytes read low then high. The
// count is a function of simulated time: loaded at each timer interrupt, it
// counts down by 2 each period of the 1.19 MHz input and is loaded again
// half-way through the tick, when the output falls. A latch command (00h at
// port 43h) holds the count until both its bytes are read at port 40h.
// Nothing else of the timer is modelled: a program that reprograms it is
// one the viewer never is.

#include "platform/types.h"

namespace sim {

class Clock;

class Timer {
public:
    static constexpr u16 CHANNEL_0 = 0x40, COMMAND = 0x43;

    explicit Timer(const Clock& clock) : clock_(clock) {}

    // Program accesses; false: the timer does not answer.
    bool read_port(u16 port, u8& value);
    bool write_port(u16 port, u8 value);
    // The count channel 0 holds now.
    u16 count() const;

private:
    const Clock& clock_;
    bool latched_ = false;
    u16 latch_ = 0;
    bool high_byte_next_ = false;
};

}  // namespace sim
