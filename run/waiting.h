#pragma once
// Waiting for the time, a key or a key from the /K list; sets exit_code.

#include "platform/platform.h"

namespace viewer {

void wait_for_exit();
void wait_next_tick();
// Looks the key up in the key list; for an extended key (0) it reads the scan
// code itself. Sets wanted_key and exit_code.
bool match_key(u8 key);

constexpr u8 ESC = 0x1B;
constexpr u8 CTRL_C = 0x03;
// A key if one is waiting (DOS's direct console input), else 0; an
// extended key's scan code comes with the next poll.
u8 poll_key();

}  // namespace viewer
