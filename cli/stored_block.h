#pragma once
// The font/palette block of a screen to be written: the viewer loads a
// palette from it whenever it is there, so it always carries one.

#include <optional>

#include "import/art.h"
#include "writer/stored_screen.h"

namespace cli {

// The art's text colours, or with nullopt the VGA's own (stored only when a
// font needs the block).
void use_palette(writer::StoredScreen& screen, const std::optional<import::Palette16>& colours);

// The font's first 256 characters as set 0, the next 256 as set 1.
void use_font(writer::StoredScreen& screen, const import::ArtFont& font);

// Gives fonts without a palette the VGA's own colours and drops a block that
// holds neither. Returns whether it supplied colours for fonts.
bool complete_block(writer::StoredScreen& screen);

}  // namespace cli
