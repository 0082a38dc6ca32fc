#pragma once
// What kind of art a file holds: by its signature (PNG, XBin, TundraDraw,
// iCE Draw, PCBoard), then by the extension of a format with a layout of its
// own (ADF, BIN) where the content fits it, then by the SAUCE data type,
// then by the extension. Raw dumps are never guessed: they must be named.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "import/source_types.h"

namespace import {

struct Detected {
    std::optional<SourceType> type;
    std::optional<std::string> note;  // when the SAUCE data type says another kind
};

Detected detect_source(std::string_view file_name, std::span<const u8> bytes);

std::optional<SourceType> detect_source_type(std::string_view file_name, std::span<const u8> bytes);

}  // namespace import
