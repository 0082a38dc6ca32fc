#pragma once
// The viewer's part of its segment, offsets 0000h-0FBFh: entry jump, state
// record, start-up code.

#include <vector>

#include "platform/types.h"

namespace writer {

std::vector<u8> viewer_region(u16 image_pages);

}  // namespace writer
