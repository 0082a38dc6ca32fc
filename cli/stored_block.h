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

// Gives fonts without a palette the VGA's own colours and drops a block that
// holds neither. Returns whether it supplied colours for fonts.
bool complete_block(writer::StoredScreen& screen);

}  // namespace cli
