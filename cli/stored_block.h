#pragma once
// The font/palette block of a screen read back to be written again: the
// viewer loads a palette from it whenever it is there, so it always carries
// one.

#include <optional>

#include "writer/stored_screen.h"

namespace cli {

// Gives fonts without a palette the VGA's own colours and drops a block that
// holds neither. Returns whether it supplied colours for fonts.
bool complete_block(writer::StoredScreen& screen);

}  // namespace cli
