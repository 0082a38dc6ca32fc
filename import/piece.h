#pragma once
// A piece of art as read from its file, before any display is chosen for it:
// text cells or graphics pixels, with the SAUCE record that the file ends in.

#include <string>
#include <variant>
#include <vector>

#include "import/art.h"

namespace import {

struct Piece {
    std::variant<TextArt, GraphicsArt> art;
    // A raw dump: its cells are the screen exactly, columns and rows.
    bool exact = false;
    std::vector<u8> sauce = {};  // the record and its comments, kept as they are; empty without one
    std::vector<std::string> notes = {};  // what the reader says of the piece, a line each
};

}  // namespace import
