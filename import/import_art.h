#pragma once
// One call from a file of art to a stored screen.

#include <optional>
#include <span>
#include <string_view>

#include "import/art.h"
#include "import/detect.h"
#include "import/to_screen.h"

namespace import {

struct ImportOptions {
    std::optional<SourceType> type = {};  // else detected
    std::optional<u16> width = {};        // text columns of ANSI, BIN and raw dumps
    std::optional<u16> rows = {};         // text rows of the screen, else chosen (25 for raw dumps)
    std::optional<ArtFont> font = {};     // replaces the text art's font
};

// `name` is the file's name, for detection by extension.
ImportedScreen import_bytes(std::string_view name, std::span<const u8> bytes, const ImportOptions& options = {});

}  // namespace import
