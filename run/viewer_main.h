#pragma once
// The viewer's run, from entry to exit.

#include "platform/platform.h"

namespace viewer {

// Entry: DS held the PSP segment when DOS started the program. A plain name
// for the real-mode runtime to call (platform/dos/runtime.S).
extern "C" [[noreturn]] void viewer_main(u16 entry_ds);

}  // namespace viewer
