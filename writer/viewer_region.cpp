#include "writer/viewer_region.h"

#include <algorithm>

#include "writer/initial_state.h"
#include "writer/layout.h"

namespace writer {
namespace {

// Near jump from offset 0 over the record to the start-up code at 014Ch.
constexpr u16 STARTUP_OFFSET = viewer::STATE_OFFSET + sizeof(viewer::ViewerState);
constexpr u16 ENTRY_JUMP_DISPLACEMENT = STARTUP_OFFSET - viewer::STATE_OFFSET;
static_assert(STARTUP_OFFSET == 0x014C);

}  // namespace

std::vector<u8> viewer_region(u16 image_pages) {
    std::vector<u8> region(VIEWER_REGION_SIZE, 0);
    region[0] = 0xE9;
    region[1] = low_byte(ENTRY_JUMP_DISPLACEMENT);
    region[2] = high_byte(ENTRY_JUMP_DISPLACEMENT);
    const StateBytes state = initial_state(image_pages);
    std::copy(state.begin(), state.end(), region.begin() + viewer::STATE_OFFSET);
    return region;
}

}  // namespace writer
