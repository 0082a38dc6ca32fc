#pragma once
// Fonts that `make --font` takes by name: the code pages of the console
// fonts Debian installs (cp850, cp865, cp866, ...: cpNNN for its 8 x 16
// font, cpNNN-8xH for another height) and cp437, the IBM ROM fonts of the
// simulated video BIOS.

#include <optional>
#include <string>
#include <vector>

#include "import/art.h"

namespace cli {

// Every name, sorted, with the heights it comes in: "cp850 (8x8 8x14 8x16)".
std::vector<std::string> font_name_list();

// The font of that name; none when `name` names no font (a path, say).
// Throws std::runtime_error with one line when the font cannot be read.
std::optional<import::ArtFont> named_font(const std::string& name);

}  // namespace cli
