#pragma once
// The screen that `make` stores: the source read, its display decided with
// the options' geometry, mode, font and palette, and stored; and how to
// change the options should no adapter show that display.

#include <optional>
#include <string>
#include <vector>

#include "cli/art_options.h"
#include "import/display.h"
#include "platform/types.h"
#include "writer/stored_screen.h"

namespace cli {

struct MakeOptions {
    std::string source;
    std::string raw;  // --raw DUMP: the source, as a raw dump
    std::string output;
    std::string path;  // --path: the program's path under DOS
    ArtOptions art;
    std::optional<u16> columns;  // raw dumps
    std::optional<u16> mode;
    bool mono = false;
    std::string palette;  // "default" or a palette file
    bool blink = false;
    std::optional<u32> play;  // --play: ANSI art stored to play at this many bits a second

    const std::string& source_path() const { return raw.empty() ? source : raw; }
};

struct MadeScreen {
    writer::StoredScreen screen;
    std::vector<std::string> notes;  // what make says of the piece and of a geometry the user may not expect
    std::string geometry_fix;        // how to make a text screen that some adapter shows, should none show this
};

// Throws std::runtime_error with one line that names the file at fault.
MadeScreen make_screen(const MakeOptions& options);

}  // namespace cli
