#include "sim/clock.h"

#include <fmt/format.h>

#include "sim/memory.h"
#include "sim/run_error.h"

namespace sim {

namespace {
constexpr u32 TICK_COUNT_ADDRESS = 0x46C;
}

Clock::Clock(Memory& memory, u32 tick_budget) : memory_(memory), tick_budget_(tick_budget) {}

void Clock::look() {
    const bool in_a_row = now_ == last_look_end_;
    if (in_a_row && same_looks_ >= 2) advance_tick();
    else run_to(now_ + TIME_LOOK);
    same_looks_ = in_a_row && ticks_ == last_look_ticks_ ? same_looks_ + 1 : 1;
    last_look_ticks_ = ticks_;
    last_look_end_ = now_;
}

void Clock::advance_tick() { run_to(next_interrupt_); }

void Clock::set_interrupts(bool enabled) {
    interrupts_enabled_ = enabled;
    if (enabled && interrupt_pending_) {
        interrupt_pending_ = false;
        count_tick();
    }
}

void Clock::run_to(Picoseconds time) {
    now_ = time;
    while (now_ >= next_interrupt_) {
        next_interrupt_ += TICK;
        timer_interrupt();
    }
}

void Clock::timer_interrupt() {
    if (++interrupts_due_ > tick_budget_)
        throw StillRunningError(fmt::format("the viewer is still running after {} ticks", tick_budget_));
    if (interrupts_enabled_) count_tick();
    else interrupt_pending_ = true;
}

void Clock::count_tick() {
    ++ticks_;
    memory_.set16(TICK_COUNT_ADDRESS, static_cast<u16>(ticks_));
    memory_.set16(TICK_COUNT_ADDRESS + 2, static_cast<u16>(ticks_ >> 16));
    if (on_tick_) on_tick_(ticks_);
}

}  // namespace sim
