#pragma once
// The screen file that `make` writes: the options as one value of the
// user's choices, then the source read, its display decided and the screen
// stored.

#include <optional>
#include <string>
#include <vector>

#include "cli/art_options.h"
#include "import/display.h"
#include "import/source_types.h"
#include "platform/types.h"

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

// What the user chose, once: each choice left out where they made none, the
// font and the palette file read.
struct MakeChoices {
    std::string source;
    std::optional<import::SourceType> type;  // raw for --raw; else --type's, else found
    std::optional<u16> width;                // --width
    std::optional<u16> columns;              // --columns
    import::DisplayChoices display;
    std::optional<u32> play;  // --play: bits a second
};

// Throws files::FileError or std::runtime_error with one line.
MakeChoices make_choices(const MakeOptions& options);

struct MadeScreen {
    std::vector<u8> file;            // the screen file
    std::vector<std::string> notes;  // what make says of the piece and of a geometry the user may not expect
    std::string geometry_fix;        // how to make a text screen that some adapter shows, should none show this
};

// Throws files::FileError or std::runtime_error with one line.
MadeScreen make_screen(const MakeChoices& choices);

}  // namespace cli
