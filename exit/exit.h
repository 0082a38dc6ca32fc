#pragma once
// Ctrl-Break checking and the end of every run.

#include "platform/types.h"

namespace viewer {

// The exit code of an error, and of Ctrl-C.
constexpr u8 EXIT_ERROR = 255;

void disable_ctrl_break();
// The end of a run from the options on: Ctrl-Break checking goes back to
// what it was at entry, then DOS ends the program with exit_code.
[[noreturn]] void exit_program();
// The end of a run whose Ctrl-Break setting was never changed (the memory
// and timer errors come before disable_ctrl_break): DOS ends the program.
[[noreturn]] void end_run();

}  // namespace viewer
