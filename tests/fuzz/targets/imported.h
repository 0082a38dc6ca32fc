#pragma once
// What every importer target checks: bad art is refused with one line, and
// art that is taken becomes a screen file that reads back the same (a raw
// dump too big for the viewer is the writer's to refuse, with one line).

#include <optional>
#include <string_view>

#include "import/display.h"
#include "import/import_art.h"
#include "targets.h"

namespace fuzz {

// Returns whether the art was taken.
bool check_import(std::string_view name, Input art, const import::ReadRequest& request,
                  const import::DisplayChoices& choices = {});

// The importers of one type, from inputs that begin with the counts the type
// takes (0: not given): a width byte and a rows byte where the art may be
// given a width, a rows byte where it has its own.
bool check_sized_import(import::SourceType type, Input input);

// A count taken from one leading byte of the input; 0 stands for none.
inline std::optional<u16> optional_count(u8 byte) {
    if (byte == 0) return std::nullopt;
    return byte;
}

}  // namespace fuzz
