#pragma once
// CGA and Hercules graphics as pixels. Both interleave their scan lines over
// banks of 2000h bytes: CGA two, Hercules four.

#include "render/render.h"

namespace render {

// The colours of the four CGA 320 x 200 pixel values (the first two for
// 640 x 200): from the colour select register on a CGA, from the palette
// registers on an EGA or VGA, which emulate it there.
std::array<Rgb, 4> cga_pixel_colours(const sim::Snapshot& s);

// The renderings of checked, visible snapshots.
IndexedImage render_cga(const sim::Snapshot& s);
IndexedImage render_hercules(const sim::Snapshot& s);

}  // namespace render
