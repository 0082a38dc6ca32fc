#pragma once
// Text cells as pixels: the glyph from the font the attribute selects, the
// ninth dot of line graphics, underline and, if asked, the cursor.

#include "render/render.h"

namespace render {

// The font block that an attribute selects through the character map select
// register: map A (bits 5, 3, 2) for attribute bit 3 set, map B (bits 4, 1, 0)
// otherwise.
u8 font_block_of(u8 char_map_select, u8 attribute);

// The rendering of a checked, visible text snapshot.
IndexedImage render_text(const sim::Snapshot& s, const RenderOptions& options);

}  // namespace render
