#pragma once
// Simulated time, in picoseconds since power-on. It moves with what the
// program does that the PC can see, the same for both builds of the viewer:
// each port access and each interrupt call takes the time it takes on a 386
// at the ISA bus, and a look at the BIOS tick count takes a memory cycle. Looks
// one after another, with nothing between, that keep finding the same count
// are a program waiting for it to change: after two of them the clock goes
// straight on to the next timer interrupt, which is all such a loop could
// see. Instructions take no time (the host build has none) unless the
// emulated processor runs at an 8088's speed; the instructions of a loop
// between its looks are its own and do not break the row. Nothing sleeps; a
// live front end may tie the ticks to real time.
//
// The timer interrupt comes every 65,536 periods of the 1.19 MHz timer input
// and counts a tick in 0040:006Ch. With interrupts disabled it waits, as at
// the interrupt controller: ticks that fall due meanwhile make one interrupt
// when they are enabled again.

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace sim {

class Memory;

class Clock {
public:
    using Picoseconds = unsigned long long;
    static constexpr Picoseconds TICK = 54'925'416'498;  // 786,432 periods of the 14.31818 MHz crystal
    // About a microsecond a port read or write: IN or OUT on a 386 and its
    // cycle on the ISA bus, with the test and jump of a poll loop around it.
    static constexpr Picoseconds PORT_ACCESS = 1'000'000;
    static constexpr Picoseconds TIME_LOOK = 1'000'000;
    static constexpr Picoseconds SERVICE_CALL = 10'000'000;

    explicit Clock(Memory& memory, u32 tick_budget);

    // The BIOS tick count.
    u32 ticks() const { return ticks_; }
    Picoseconds now() const { return now_; }
    // The time itself, for a poll that takes its time without a call.
    Picoseconds* time() { return &now_; }
    Picoseconds next_interrupt() const { return next_interrupt_; }
    // Time that a port access or a service call of the program takes.
    void pass(Picoseconds time) {
        now_ += time;
        if (now_ >= next_interrupt_) run_to(now_);
    }
    // Time that the processor's own instructions take.
    void run_instructions(Picoseconds time) {
        now_ += time;
        if (last_look_end_ != NO_LOOK) last_look_end_ += time;
        if (now_ >= next_interrupt_) run_to(now_);
    }
    // A look at the tick count (the tick word, INT 1Ah).
    void look();
    // Time passes to the next timer interrupt, as while DOS waits for a key.
    void advance_tick();
    void set_interrupts(bool enabled);
    void set_on_tick(std::function<void(u32)> on_tick) { on_tick_ = std::move(on_tick); }

private:
    void run_to(Picoseconds time);

    void timer_interrupt();
    void count_tick();

    Memory& memory_;
    u32 tick_budget_;
    Picoseconds now_ = 0;
    Picoseconds next_interrupt_ = TICK;
    u32 interrupts_due_ = 0;  // timer periods that have passed, for the budget
    u32 ticks_ = 0;
    bool interrupts_enabled_ = true;
    bool interrupt_pending_ = false;
    // When the last look ended: a look that starts then follows it with
    // nothing between, as everything else takes time.
    static constexpr Picoseconds NO_LOOK = ~Picoseconds{0};
    Picoseconds last_look_end_ = NO_LOOK;
    u32 same_looks_ = 0;  // looks in a row that found this count
    u32 last_look_ticks_ = 0;
    std::function<void(u32)> on_tick_;
};

}  // namespace sim
