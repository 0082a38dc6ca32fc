#pragma once
// A played file run on the host build of the viewer without keys: when its
// playback began and ended, in ticks, and the screen's cells at each tick.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "sim/machine.h"
#include "writer/stored_screen.h"

namespace testing_support {

// The screen's cells as the viewer polled a key, the seconds since its
// first look at the clock.
struct PlayPoll {
    double seconds;
    std::vector<u8> cells;
};

struct PlayedRun {
    u32 start_tick = 0;  // of the first look at the clock
    double start_phase = 0;  // its place in its tick, 0 to 1 (with snapshots)
    u32 end_tick = 0;    // of the last read of the timer
    u32 exit_tick = 0;   // of the last call
    // The first `cells` bytes of video memory as each tick's interrupt came.
    std::map<u32, std::vector<u8>> cells_at;
    std::vector<PlayPoll> polls;
    std::vector<u8> last_cells;  // before the exit, /F leaving them
    u8 exit_code = 0;
};

// Runs the file with /F and /T1, the cells taken at every tick and every
// poll of a key when `snapshots`; by the host build, or by `run`.
PlayedRun run_played(const std::vector<u8>& file, std::size_t cells, bool snapshots,
                     const sim::MachineConfig& config = {},
                     const std::function<sim::RunResult(sim::Machine&)>& run = {});

// `run` after the simulated time passed to `before` the next tick (0: at
// once), which places the viewer's start within its tick.
std::function<sim::RunResult(sim::Machine&)> start_before_tick(sim::Clock::Picoseconds before,
                                                               std::function<sim::RunResult(sim::Machine&)> run);

// Where in its tick the playback starts: as loaded, or from a time before
// the tick; the viewer starts at a retrace, about a quarter of a tick apart.
struct PlayStart {
    const char* name;
    sim::Clock::Picoseconds before_tick;  // 0: as loaded
    bool second_half;                     // of the tick, where it starts
};
inline constexpr PlayStart PLAY_STARTS[] = {
    {"as loaded, in the first half", 0, false},
    {"early in the first half", sim::Clock::TICK / 20, false},
    {"early in the second half", sim::Clock::TICK * 3 / 4, true},
    {"late in the second half", sim::Clock::TICK / 4, true},
};

// The first poll (its seconds) whose cells are not the stream's at any
// character within a short while before it: a change shown early or late.
std::optional<double> poll_off_the_stream(const PlayedRun& run, const writer::PlayedStream& stream);

// Ticks of the BIOS clock that `characters` take at `rate` a second.
double ticks_of(u32 characters, u16 rate);

// The characters that have arrived `ticks` after the start, at `rate`.
u32 characters_after(double ticks, u16 rate);

}  // namespace testing_support
