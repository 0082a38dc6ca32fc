#pragma once
// The 16 text colours for `make --palette FILE`, in one of two forms:
//   - 48 bytes: red, green, blue for colours 0-15, each a 6-bit DAC value
//     (0-63), as DOS palette files hold them;
//   - text: 16 lines "#RRGGBB" of 8-bit values, blank lines ignored; each
//     value keeps its top 6 bits.
// A 48-byte file is always the first form: 16 text lines need more bytes.

#include <optional>
#include <span>
#include <string>

#include "import/art.h"

namespace import {

// Throws std::runtime_error with one line that does not name the file.
Palette16 parse_palette(std::span<const u8> bytes);

// The colours of the palette file at `path`, or none for "default": the
// VGA's own. Throws files::FileError, which names the file.
std::optional<Palette16> chosen_palette(const std::string& path);

}  // namespace import
