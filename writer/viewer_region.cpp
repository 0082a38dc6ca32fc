#include "writer/viewer_region.h"

#include <algorithm>

#include "platform/dos86/viewer86.h"
#include "writer/initial_state.h"
#include "writer/layout.h"

namespace writer {

std::vector<u8> viewer_region(u16 image_pages) {
    std::span<const u8> code = viewer86::viewer86_region();
    std::vector<u8> region(code.begin(), code.end());
    region.resize(VIEWER_REGION_SIZE, 0);
    const StateBytes state = initial_state(image_pages);
    std::copy(state.begin(), state.end(), region.begin() + viewer::STATE_OFFSET);
    return region;
}

std::span<const u8> viewer_module() { return viewer86::viewer86_module(); }

std::vector<u8> viewer_module_that_plays() {
    std::vector<u8> module(viewer86::viewer86_module().begin(), viewer86::viewer86_module().end());
    module.insert(module.end(), viewer86::viewer86_playback().begin(), viewer86::viewer86_playback().end());
    return module;
}

u16 module_paragraph(std::size_t parts_end_segment_offset) {
    return static_cast<u16>((parts_end_segment_offset + 15) / 16);
}

}  // namespace writer
