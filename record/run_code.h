#pragma once
// The code of the stored rows: a code byte below C1h is itself the next
// output byte (C0h too); C1h-FFh repeat the byte after it (code AND 3Fh)
// times, 1 to 63.

#include "platform/types.h"

namespace viewer {

constexpr u8 FIRST_RUN_CODE = 0xC1;
constexpr u8 RUN_COUNT_MASK = 0x3F;
constexpr u8 MAX_RUN = 63;

constexpr bool is_run_code(u8 code) { return code >= FIRST_RUN_CODE; }
constexpr u8 run_count(u8 code) { return code & RUN_COUNT_MASK; }
constexpr u8 run_code(u8 count) { return static_cast<u8>(0xC0 | count); }

}  // namespace viewer
