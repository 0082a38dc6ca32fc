#pragma once
// What every importer target checks: bad art is refused with one line, and
// art that is taken becomes a screen file that reads back the same (a raw
// dump too big for the viewer is the writer's to refuse, with one line).

#include <optional>
#include <string_view>

#include "import/import_art.h"
#include "targets.h"

namespace fuzz {

// Returns whether the art was taken.
bool check_import(std::string_view name, Input art, const import::ImportOptions& options);

// A count taken from one leading byte of the input; 0 stands for none.
inline std::optional<u16> optional_count(u8 byte) {
    if (byte == 0) return std::nullopt;
    return byte;
}

}  // namespace fuzz
