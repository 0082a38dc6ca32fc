#pragma once
// The first stage of a piece's way to a screen: its file read, in the format
// asked for or found.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// A file of art and its kind: the one chosen, else the one found, with what
// detection says of it.
struct ArtFile {
    std::string name;  // for detection by extension
    std::vector<u8> bytes;
    SourceType type;
    std::optional<std::string> note;
};

// Throws std::runtime_error with one line when the file is empty or its kind
// is not known.
ArtFile art_file(std::string name, std::vector<u8> bytes, std::optional<SourceType> chosen);
// The same, of the file at `path`, read through files/.
ArtFile read_art_file(const std::string& path, std::optional<SourceType> chosen);

// How the user chose to read a file whose kind is known.
struct ArtReading {
    std::optional<u16> width = {};  // text columns of ANSI, BIN, PCBoard art and raw dumps
    std::optional<u16> rows = {};   // of the display: a raw dump's own [default: 25]
    bool font_chosen = false;       // else the font that the SAUCE names is read
};

// The piece in the file, and what reading it says: the detection's note,
// the SAUCE font's and the reader's.
struct ArtRead {
    Piece piece;
    std::optional<ArtFont> sauce_font;
    std::vector<std::string> notes;
};
ArtRead read_art(const ArtFile& file, const ArtReading& reading);

}  // namespace import
