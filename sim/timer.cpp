#include "sim/timer.h"

#include "sim/clock.h"

namespace sim {

namespace {
constexpr unsigned long long PERIODS_PER_TICK = 65536, PERIODS_PER_HALF = PERIODS_PER_TICK / 2;
constexpr u8 CHANNEL_FIELD = 0xC0, ACCESS_FIELD = 0x30;
}  // namespace

u16 Timer::count() const {
    const Clock::Picoseconds since_interrupt = clock_.now() - (clock_.next_interrupt() - Clock::TICK);
    const unsigned long long periods = since_interrupt * PERIODS_PER_TICK / Clock::TICK;
    return static_cast<u16>(PERIODS_PER_TICK - 2 * (periods % PERIODS_PER_HALF));
}

bool Timer::read_port(u16 port, u8& value) {
    if (port != CHANNEL_0) return false;
    const u16 word = latched_ ? latch_ : count();
    value = high_byte_next_ ? high_byte(word) : low_byte(word);
    if (high_byte_next_) latched_ = false;
    high_byte_next_ = !high_byte_next_;
    return true;
}

// A latch command while a count is latched and not yet read is ignored, as
// the timer ignores it.
bool Timer::write_port(u16 port, u8 value) {
    if (port != COMMAND) return false;
    const bool latch_channel_0 = (value & (CHANNEL_FIELD | ACCESS_FIELD)) == 0;
    if (latch_channel_0 && !latched_) {
        latched_ = true;
        latch_ = count();
    }
    return true;
}

}  // namespace sim
