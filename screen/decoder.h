#pragma once
// The stored screen: decoded into the WorkArea, then moved to video memory.

namespace viewer {

void decode_screen();
// One block move at the start of a retrace; on a CGA the picture goes off.
void copy_to_video();

}  // namespace viewer
