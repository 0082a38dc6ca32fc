#pragma once
// Running the screen file's own code, the 8086 viewer: the real-mode code of
// the file loaded in a Machine, executed by libx86emu. Its interrupts, ports and memory
// go to the same Machine services as the host build's platform calls, so the
// two runs can be compared call by call.

#include "sim/machine.h"

namespace sim {

// Runs the loaded program from its entry until it terminates with INT 21h
// function 4Ch. Throws RunError when the program does what a screen file
// never does (an interrupt other than 10h, 16h, 1Ah and 21h, a processor
// fault, a halt) or runs past its instruction budget.
RunResult run_emulated(Machine& machine);

// An instruction about to execute: where it is, and the two registers that
// say how much work it asks for (a service's function in AX, a REP's count
// in CX).
struct InstructionAt {
    u16 cs, ip, ax, cx;
};

// Sees every instruction of an emulated run before it executes, with the
// machine as it stands. It may throw RunError to end the run.
class InstructionWatch {
public:
    virtual ~InstructionWatch() = default;
    virtual void before(const InstructionAt& at, Machine& machine) = 0;
};

// run_emulated, with each instruction shown to the watch first.
RunResult run_emulated_watched(Machine& machine, InstructionWatch& watch);

}  // namespace sim
