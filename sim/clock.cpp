#include "sim/clock.h"

#include <fmt/format.h>

#include "sim/memory.h"
#include "sim/run_error.h"

namespace sim {

namespace {
constexpr u32 TICK_COUNT_ADDRESS = 0x46C;
}

Clock::Clock(Memory& memory, u32 tick_budget) : memory_(memory), tick_budget_(tick_budget) {}

void Clock::observe() { step(TIME_LOOK_STEPS); }
void Clock::observe_port() { step(PORT_POLL_STEPS); }

void Clock::step(u32 steps) {
    ++looks_;
    steps_ += steps;
    if (steps_ < STEPS_PER_TICK) return;
    steps_ -= STEPS_PER_TICK;
    advance_tick();
}

void Clock::advance_tick() {
    ++ticks_;
    if (ticks_ > tick_budget_)
        throw RunError(fmt::format("the viewer is still running after {} ticks", tick_budget_));
    store_tick_count();
    if (on_tick_) on_tick_(ticks_);
}

void Clock::store_tick_count() {
    memory_.set16(TICK_COUNT_ADDRESS, static_cast<u16>(ticks_));
    memory_.set16(TICK_COUNT_ADDRESS + 2, static_cast<u16>(ticks_ >> 16));
}

}  // namespace sim
