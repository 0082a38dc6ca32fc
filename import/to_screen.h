#pragma once
// The third stage of a piece's way to a screen: its cells or pixels stored
// as the display says, with the palette and fonts. Every screen carries the
// extension (writer/extended_layout.md), with iCE colours where the display
// has them.

#include <optional>
#include <span>
#include <string_view>

#include "import/display.h"
#include "import/import_art.h"
#include "writer/stored_screen.h"

namespace import {

writer::StoredScreen stored_screen(const Piece& piece, const Display& display);

// The three stages in a row: a file of art as the screen it gets.
writer::StoredScreen screen_of_art(std::string_view name, std::span<const u8> bytes, const ReadRequest& request = {},
                                   const DisplayChoices& choices = {});

writer::PaletteImage palette_image(const Palette16& colours);

}  // namespace import
