#pragma once
// The one-time memory set-up: program block resized, work block allocated
// and zeroed, the stack moved into it.

namespace viewer {

void setup_memory();

}  // namespace viewer
