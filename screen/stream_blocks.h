#pragma once
// The blocks of a played stream (writer/extended_layout.md): read and
// checked as row blocks are, decoded into the block cache, one at a time.

#include "platform/types.h"

namespace viewer {

// Whether the WorkArea holds the screen's rows, then the cache, then the
// buffer, as the header places them: what the decoder and the steps rely on.
bool work_area_holds_stream();

// Block `number` (from 1) into the cache; the bytes of steps it holds, or 0
// when it cannot be had or is not this file's.
u16 fetch_stream_block(u16 number);

}  // namespace viewer
