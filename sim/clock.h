#pragma once
// Simulated time. The BIOS tick count moves only when the program looks at the
// time (tick word, INT 1Ah, status-port polls), never with instructions run, so
// every build of the viewer sees the same clock.

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace sim {

class Memory;

class Clock {
public:
    // A look at the time (tick word, INT 1Ah) moves the clock a quarter of a
    // tick; a status-port poll, of which the viewer makes many in a row, a
    // 1024th.
    static constexpr u32 STEPS_PER_TICK = 1024;
    static constexpr u32 TIME_LOOK_STEPS = 256;
    static constexpr u32 PORT_POLL_STEPS = 1;

    explicit Clock(Memory& memory, u32 tick_budget);

    u32 ticks() const { return ticks_; }
    uint64_t looks() const { return looks_; }
    void observe();
    void observe_port();
    // Time passes without the program looking, as while DOS waits for a key.
    void advance_tick();
    void set_on_tick(std::function<void(u32)> on_tick) { on_tick_ = std::move(on_tick); }

private:
    void store_tick_count();
    void step(u32 steps);

    Memory& memory_;
    u32 tick_budget_;
    u32 ticks_ = 0;
    uint64_t looks_ = 0;
    u32 steps_ = 0;
    std::function<void(u32)> on_tick_;
};

}  // namespace sim
