#pragma once
// The time since a played stream began, in periods of the timer's input
// (65,536 a BIOS tick): the tick count from INT 1Ah and, within a tick,
// channel 0's count, latched without reprogramming the timer. The BIOS
// leaves it in mode 3, where the count runs down by 2 twice a tick; the
// second half is told by the count going up between reads of one tick.
// The time never goes back, and a timer in another mode makes it run slow,
// never fast.

#include "platform/types.h"

namespace viewer {

using u64 = unsigned long long;

class PlayClock {
public:
    // Reads the time: it starts now.
    PlayClock();
    // Reads the time.
    void read();
    // Whether `characters` of the stream have arrived by the time read.
    bool has_come(u32 characters) const;
    // Whether they arrive only after the tick now running ends; never in
    // the tick the playback began in.
    bool comes_after_this_tick(u32 characters) const;
    // Waits for the tick count to change.
    void wait_tick();

private:
    u16 tick_word();
    void take_tick(u16 word);
    u64 since_start(u32 ticks, u16 phase) const;

    u16 noted_;
    u32 ticks_ = 0;       // passed since the start
    u16 phase_ = 0;       // the time read within the tick
    u16 start_phase_ = 0; // within the tick the playback began in, taken for its first half
    bool start_in_first_half_ = false;  // known to be
    u16 last_half_ = 0;   // the count's place in its half at the last read of this tick
    bool second_half_ = false;
};

}  // namespace viewer
