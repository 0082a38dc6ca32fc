#pragma once
// The beam as the status ports show it. Time moves only when the program
// looks, so each status read of the program is one look at the clock, and
// the vertical retrace covers every other look: a wait for its start ends
// within three reads, the same in every run. The BIOS's own reads (to reset
// the attribute flip-flop) take no time.

#include "sim/clock.h"

namespace sim {

class Beam {
public:
    // A card without retrace shows the status bits of a beam that never
    // retraces, as a damaged or odd card may.
    Beam(Clock& clock, bool retraces) : clock_(clock), retraces_(retraces) {}

    bool status_read_in_retrace() {
        if (!bios_access_) clock_.observe_port();
        return retraces_ && (clock_.looks() & 1) != 0;
    }
    void set_bios_access(bool on) { bios_access_ = on; }

private:
    Clock& clock_;
    bool retraces_;
    bool bios_access_ = false;
};

}  // namespace sim
