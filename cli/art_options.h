#pragma once
// The options that say how to read a piece of art on its own terms, one
// definition for make and render: --type, --width, --rows, --font, --ice.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "import/source_types.h"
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

// The kind of art that --type names, else none: it is found from the file.
std::optional<import::SourceType> chosen_type(const ArtOptions& options);

}  // namespace cli
