#pragma once
// What kind of art a file holds: by its content (PNG and XBin signatures,
// the SAUCE data type), then by its name's extension. Raw dumps are never
// guessed: they must be named.

#include <optional>
#include <span>
#include <string_view>

#include "import/source_types.h"

namespace import {

std::optional<SourceType> detect_source_type(std::string_view file_name, std::span<const u8> bytes);

}  // namespace import
