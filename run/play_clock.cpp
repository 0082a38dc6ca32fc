#include "run/play_clock.h"

#include "record/bios_data.h"
#include "record/extension.h"

namespace viewer {

namespace {

constexpr u16 HALF_TICK = 0x8000;

// Whether `characters` at `rate` a second have arrived `periods` of the
// timer's input after the start: periods x rate >= characters x TIMER_HZ.
bool arrived(u64 periods, u32 characters) { return periods * header().play_rate >= u64(characters) * TIMER_HZ; }

// Channel 0's count, latched.
u16 timer_count() {
    platform::out8(TIMER_COMMAND, TIMER_LATCH_CHANNEL0);
    u8 low = platform::in8(TIMER_CHANNEL0);
    u8 high = platform::in8(TIMER_CHANNEL0);
    return make_word(high, low);
}

}  // namespace

// A tick between the two looks of the start is the tick it begins in, and
// the start then lies in that tick's first half.
PlayClock::PlayClock() : noted_(tick_word()) {
    read();
    start_in_first_half_ = ticks_ != 0;
    ticks_ = 0;
    start_phase_ = phase_;
}

u16 PlayClock::tick_word() {
    platform::Regs r;
    platform::int1a(r);
    return r.dx;
}

void PlayClock::take_tick(u16 word) {
    ticks_ += static_cast<u16>(word - noted_);
    noted_ = word;
    phase_ = 0;
    last_half_ = 0;
    second_half_ = false;
}

void PlayClock::read() {
    u16 word = tick_word();
    if (word != noted_) take_tick(word);
    u16 count = timer_count();
    word = tick_word();
    // A tick between the reads: the count may belong to either.
    if (word != noted_) return take_tick(word);
    // Periods since the count was last reloaded: 0 reads as 65,536.
    u16 in_half = static_cast<u16>(static_cast<u16>(0 - count) >> 1);
    if (in_half < last_half_) {
        second_half_ = true;
        if (ticks_ == 0) start_in_first_half_ = true;
    }
    last_half_ = in_half;
    u16 phase = static_cast<u16>(second_half_ ? HALF_TICK + in_half : in_half);
    if (phase > phase_) phase_ = phase;
}

// Within the start's tick the reads are in the start's half, or the count
// went up since: the start's phase is exact. After it the start is taken
// for the second half of its tick unless a read of that tick was in the
// first: the time may run slow by half a tick, never fast.
u64 PlayClock::since_start(u32 ticks, u16 phase) const {
    u64 start = start_phase_;
    if (ticks != 0 && !start_in_first_half_) start += HALF_TICK;
    return (u64(ticks) << 16 | phase) - start;
}

bool PlayClock::has_come(u32 characters) const { return arrived(since_start(ticks_, phase_), characters); }

// Through the start's tick the time is read at every retrace, so that the
// count going up shows whether the start lay in the tick's first half.
bool PlayClock::comes_after_this_tick(u32 characters) const {
    return ticks_ != 0 && !arrived(since_start(ticks_ + 1, 0), characters);
}

void PlayClock::wait_tick() {
    u16 word;
    do word = tick_word();
    while (word == noted_);
    take_tick(word);
}

}  // namespace viewer
