#pragma once
// Text cells as pixels: the glyph from the font the attribute selects, the
// ninth dot of line graphics, underline and, if asked, the cursor.

#include "render/png_file.h"
#include "render/render.h"

namespace render {

// The font block that an attribute selects through the character map select
// register: map A (bits 5, 3, 2) for attribute bit 3 set, map B (bits 4, 1, 0)
// otherwise.
u8 font_block_of(u8 char_map_select, u8 attribute);

// The rendering of a checked, visible text snapshot.
IndexedImage render_text(const sim::Snapshot& s, const RenderOptions& options);
// The same picture as PNG rows, painted straight into them.
PngRows text_rows(const sim::Snapshot& s, const RenderOptions& options);

// Stored rows in the look of a checked, visible text snapshot.
IndexedImage render_text_rows(const sim::Snapshot& s, StoredRows rows, const RenderOptions& options);
PngRows text_stored_png_rows(const sim::Snapshot& s, StoredRows rows, const RenderOptions& options);

}  // namespace render
