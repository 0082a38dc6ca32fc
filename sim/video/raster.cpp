#include "sim/video/raster.h"

#include <algorithm>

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
    at.into_line = now - line_start_;
    at.in_picture = line_ < timing_.v_display && at.into_line < display_end_;
    at.h_sync = at.into_line >= h_sync_start_ && at.into_line < h_sync_end_;
    at.v_sync = line_ >= timing_.v_sync_start && line_ < timing_.v_sync_end;
    return at;
}

u32 Raster::dot(const BeamPosition& at) const { return static_cast<u32>(at.into_line * timing_.dot_hz / PER_SECOND); }

}  // namespace sim
