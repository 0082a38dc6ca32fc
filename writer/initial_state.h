#pragma once
// The initial values of the viewer's state record, as the screen file stores
// them. Both the host and the DOS build of a screen file take them from here.

#include <array>

#include "platform/types.h"
#include "record/viewer_state.h"

namespace writer {

using StateBytes = std::array<u8, sizeof(viewer::ViewerState)>;

StateBytes initial_state(u16 image_pages);

}  // namespace writer
