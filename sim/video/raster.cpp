#include "sim/video/raster.h"

#include <algorithm>
#include <limits>

namespace sim {

namespace {
constexpr Clock::Picoseconds PER_SECOND = 1'000'000'000'000;
}

Clock::Picoseconds Raster::dots(u32 count) const { return Clock::Picoseconds{count} * PER_SECOND / timing_.dot_hz; }

void Raster::set_timing(const RasterTiming& timing) {
    timing_ = timing;
    timing_.h_total = std::max<u16>(timing.h_total, 1);
    timing_.v_total = std::max<u16>(timing.v_total, 1);
    const u32 char_dots = timing_.dots_per_char;
    line_time_ = std::max<Clock::Picoseconds>(dots(u32{timing_.h_total} * char_dots), 1);
    display_end_ = dots(u32{timing_.h_display} * char_dots);
    h_sync_start_ = dots(u32{timing_.h_sync_start} * char_dots);
    h_sync_end_ = dots(u32{timing_.h_sync_end} * char_dots);
    timed_ = true;
    place(clock_.now());
}

// From the time alone: the beam started the first frame at power-on.
void Raster::place(Clock::Picoseconds now) {
    const Clock::Picoseconds lines = now / line_time_;
    line_ = static_cast<u16>(lines % timing_.v_total);
    line_start_ = lines * line_time_;
}

BeamPosition Raster::beam() {
    if (!retraces_) return {};
    const Clock::Picoseconds now = clock_.now();
    // A poll comes within a line or two of the last one: walk there.
    if (now - line_start_ >= 4 * line_time_) place(now);
    while (now - line_start_ >= line_time_) {
        line_start_ += line_time_;
        if (++line_ == timing_.v_total) line_ = 0;
    }
    BeamPosition at;
    at.line = line_;
    at.into_line = into_line_ = now - line_start_;
    at.in_picture = line_ < timing_.v_display && at.into_line < display_end_;
    at.h_sync = at.into_line >= h_sync_start_ && at.into_line < h_sync_end_;
    at.v_sync = line_ >= timing_.v_sync_start && line_ < timing_.v_sync_end;
    return at;
}

StatusSchedule Raster::schedule(u8 value, u8 bit, LineSignal signal) const {
    constexpr Clock::Picoseconds FOREVER = std::numeric_limits<Clock::Picoseconds>::max();
    StatusSchedule s;
    s.value = value;
    if (!retraces_) {
        s.until = s.horizon = FOREVER;
        return s;
    }
    u16 next_line = timing_.v_total;
    for (u16 line : {timing_.v_display, timing_.v_sync_start, timing_.v_sync_end})
        if (line > line_ && line < next_line) next_line = line;
    s.horizon = line_start_ + (next_line - line_) * line_time_;
    s.until = s.horizon;
    // The signal goes on at `on` and off at `off` within each line; outside
    // the picture's lines display enable stays off.
    const bool display = signal == LineSignal::display;
    const Clock::Picoseconds on = std::min(display ? display_end_ : h_sync_start_, line_time_);
    const Clock::Picoseconds off = display ? line_time_ : std::min(h_sync_end_, line_time_);
    if ((display && line_ >= timing_.v_display) || on >= off) return s;
    s.toggle = bit;
    const Clock::Picoseconds high = off - on, low = line_time_ - high;
    if (into_line_ < on) {
        s.until = line_start_ + on;
        s.lengths = {high, low};
    } else if (into_line_ < off) {
        s.until = line_start_ + off;
        s.lengths = {low, high};
    } else {
        s.until = line_start_ + line_time_ + on;
        s.lengths = {high, low};
    }
    return s;
}

u32 Raster::dot(const BeamPosition& at) const { return static_cast<u32>(at.into_line * timing_.dot_hz / PER_SECOND); }

}  // namespace sim
