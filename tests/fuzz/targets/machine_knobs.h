#pragma once
// The odd cases that whole runs of the viewer meet on a preset: one knob of
// the simulated PC at a time, as the fuzz target picks it and the randomised
// runs of the 8086 viewer do.

#include "sim/video/config.h"

namespace fuzz {

constexpr u8 MACHINE_KNOBS = 8;  // 0 is none

// Throws std::invalid_argument, through the machine's checks, for a knob
// that the preset's hardware cannot have.
void apply_knob(sim::VideoConfig& video, u8 knob);

}  // namespace fuzz
