#pragma once
// The first stage of a piece's way to a screen: its file read, in the format
// asked for or found.

#include <optional>
#include <span>
#include <string_view>

#include "import/detect.h"
#include "import/piece.h"

namespace import {

struct ReadRequest {
    std::optional<SourceType> type = {};  // else detected
    std::optional<u16> width = {};        // text columns of ANSI, BIN, PCBoard art and raw dumps
    std::optional<u16> rows = {};         // text rows of a raw dump [default: 25]
};

// `name` is the file's name, for detection by extension.
Piece read_piece(std::string_view name, std::span<const u8> bytes, const ReadRequest& request = {});

}  // namespace import
