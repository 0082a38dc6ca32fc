#pragma once
// A routine's writes, checked against a copy of the simulated PC's memory
// taken before it ran.

#include <string_view>
#include <vector>

#include "sim/machine.h"
#include "targets.h"

namespace fuzz {

struct Span {
    u32 start, end;  // linear addresses, end excluded
};

// One buffer for every run's copy: fresh pages for each would cost more than
// the run itself. The copy lasts until the next call.
const std::vector<u8>& memory_copy(sim::Machine& machine);

// Fails with `what` when memory outside the allowed spans differs from `before`.
void require_unchanged_outside(sim::Machine& machine, const std::vector<u8>& before, std::vector<Span> allowed,
                               std::string_view what);

// A machine for a routine that needs no display and little memory: the
// monochrome adapter is the quickest to set up, and DOS fills only the
// memory it gives (a screen file of 64 KB and the work block).
sim::MachineConfig quick_machine();

}  // namespace fuzz
