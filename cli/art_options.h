#pragma once
// The options that say how to read a piece of art on its own terms, one
// definition for make and render: --type, --width, --rows, --font, --ice.

#include <CLI/CLI.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "import/art.h"
#include "import/detect.h"
#include "import/piece.h"
#include "platform/types.h"

namespace cli {

struct ArtOptions {
    std::string type;            // forced art type, else detected
    std::optional<u16> width;    // ANSI and BIN art
    std::optional<u16> rows;     // of the display
    std::string font;            // a PSF file or a font's name
    bool ice = false;
};

// What differs between the commands: how wide art they take, and what the
// rows' default is.
struct ArtOptionLimits {
    u16 widest;
    const char* width_default;
    const char* rows_default;
};

struct ArtOptionHandles {
    CLI::Option* type;
    CLI::Option* ice;
};

// --type and --width, --rows, --font, --ice: add_type_option first, so that
// each command's help keeps its order.
CLI::Option* add_type_option(CLI::App& command, ArtOptions& options);
void add_width_option(CLI::App& command, ArtOptions& options, const ArtOptionLimits& limits);
void add_rows_option(CLI::App& command, ArtOptions& options, const ArtOptionLimits& limits);
void add_font_option(CLI::App& command, ArtOptions& options);
CLI::Option* add_ice_option(CLI::App& command, ArtOptions& options);

// A font named by its code page, or a PSF file. Throws files::FileError or
// std::runtime_error with one line.
import::ArtFont load_font(const std::string& name_or_path);

// A piece read as `detected` says, and what reading it says: the detection's
// note, the SAUCE font's (the font it names, taken when --font is not given)
// and the reader's.
struct ArtRead {
    import::Piece piece;
    std::optional<import::ArtFont> sauce_font;
    std::vector<std::string> notes;
};
ArtRead read_art(const ArtOptions& options, const std::string& file_name, std::span<const u8> bytes,
                 const import::Detected& detected, std::optional<u16> width);

// The kind of art: --type, else found from the name and the content, with
// what detection says of it. Throws std::runtime_error with one line when it
// is not known.
import::Detected art_type(const ArtOptions& options, const std::string& file_name, std::span<const u8> bytes);

}  // namespace cli
