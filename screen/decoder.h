#pragma once
// The stored screen: decoded into the WorkArea, then moved to video memory.

#include "platform/platform.h"

namespace viewer {

constexpr u16 WORK_AREA_SIZE = 36864;

void decode_screen();

}  // namespace viewer
