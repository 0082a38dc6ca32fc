#pragma once
// Running the host build of the viewer core, or one of its routines, as the
// program of a simulated PC.

#include <functional>

namespace sim {

class Machine;

// Runs a routine of the core as the loaded program; returns whether it
// terminated the program.
bool run_as_viewer(Machine& machine, const std::function<void()>& routine);

}  // namespace sim
