#pragma once
// A screen file's own code run on the simulated PC under libx86emu
// (sim/emulated_run.h), with what an IBM XT's time depends on
// counted along the way: instructions, the iterations of REP string
// instructions (which the emulator executes as one) by kind, the loops that
// poll a port (waiting for a retrace: their time is the card's, not the
// processor's), and the bytes that the program reads from its file through
// DOS.

#include <array>
#include <cstdint>

#include "sim/cpu_timing.h"
#include "sim/machine.h"

namespace bench {

struct RunCounts {
    std::uint64_t instructions = 0;  // a REP string instruction counts once
    std::array<std::uint64_t, static_cast<std::size_t>(sim::StringKind::count)> repeated{};
    // Of them, the instructions of loops that read one port again and again,
    // and the simulated time those loops took.
    std::uint64_t polling_instructions = 0;
    double polling_seconds = 0;
    std::uint64_t service_calls = 0;  // INT 10h, 16h, 1Ah, 21h
    std::uint64_t file_reads = 0, bytes_read = 0;  // INT 21h 3Fh, the bytes asked for

    RunCounts since(const RunCounts& earlier) const;
};

// Runs the loaded machine to its exit; `counts` holds the counts so far at
// every moment, for the key feeder's callbacks to take. Throws
// sim::RunError when the run faults or does not end.
void run_counted(sim::Machine& machine, RunCounts& counts);

}  // namespace bench
