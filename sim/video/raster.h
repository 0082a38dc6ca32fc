#pragma once
// The beam of a CRT controller, as the status ports show it: where it is
// at the clock's time, from the controller's timing registers and dot
// clock. Each card gives its timing; the raster keeps the beam's place from
// one look to the next, so that a poll costs no division.

#include <array>

#include "sim/clock.h"

namespace sim {

// One frame: dots of the dot clock in a character clock, character clocks
// in a scan line, scan lines in a frame; the picture starts each of them,
// the syncs (retraces) lie where the registers put them.
struct RasterTiming {
    u32 dot_hz = 14'318'180;
    u16 dots_per_char = 8;
    u16 h_total = 1, h_display = 1, h_sync_start = 0, h_sync_end = 0;
    u16 v_total = 1, v_display = 1, v_sync_start = 0, v_sync_end = 0;
};

// What a status port goes on showing while nothing else happens: `value`,
// toggled by `toggle` at `until` and then after each of `lengths` in turn,
// up to `horizon`. A port whose value is not known ahead ends at once.
struct StatusSchedule {
    u8 value = 0;
    u8 toggle = 0;
    Clock::Picoseconds until = 0, horizon = 0;
    std::array<Clock::Picoseconds, 2> lengths{};
};

// The status bit that follows the beam along a line: display enable, or
// the horizontal sync.
enum class LineSignal { display, sync };

struct BeamPosition {
    u16 line = 0;  // scan line of the frame
    Clock::Picoseconds into_line = 0;
    bool in_picture = true;  // inside both the displayed part of the line and of the frame
    bool h_sync = false, v_sync = false;
};

class Raster {
public:
    // A card without retrace shows the beam always inside the picture, as a
    // damaged or odd card may.
    Raster(const Clock& clock, bool retraces) : clock_(clock), retraces_(retraces) {}

    // The timing registers may have changed: the next look takes them again.
    void retime() { timed_ = false; }
    bool timed() const { return timed_; }
    bool retraces() const { return retraces_; }
    // The line the beam was last seen on, and when the next one begins.
    u16 line() const { return line_; }
    Clock::Picoseconds line_end() const { return line_start_ + line_time_; }
    void set_timing(const RasterTiming& timing);
    BeamPosition beam();
    // The dot of the line that the beam is on.
    u32 dot(const BeamPosition& at) const;
    // The status that `value` (read at the beam last seen) goes on to be:
    // `bit` follows the line signal within each line, the rest stays until
    // the line where the frame's vertical state next changes.
    StatusSchedule schedule(u8 value, u8 bit, LineSignal signal) const;

private:
    Clock::Picoseconds dots(u32 count) const;
    void place(Clock::Picoseconds now);

    const Clock& clock_;
    bool retraces_;
    bool timed_ = false;
    RasterTiming timing_;
    Clock::Picoseconds line_time_ = 1, display_end_ = 0, h_sync_start_ = 0, h_sync_end_ = 0;
    // The line the beam was last seen on, and when it began.
    u16 line_ = 0;
    Clock::Picoseconds line_start_ = 0, into_line_ = 0;
};

}  // namespace sim
