#pragma once
// A stored row block's bytes into the block buffer: moved from the load
// image, or, when the blocks stream, read from the viewer's own file
// through DOS, which is opened and closed again for each block.

#include "platform/types.h"

namespace viewer {

// The `length` bytes at file offset `at`; whether all of them came.
bool read_block_bytes(u32 at, u16 length);

}  // namespace viewer
