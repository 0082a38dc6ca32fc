#pragma once
// A screen as a screen file stores it, before compression: the header fields
// the viewer reads, the decoded rows, and the optional palette and fonts.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"
#include "record/screen_header.h"

namespace writer {

// 16 attribute palette values, the overscan value and 256 DAC triples.
struct PaletteImage {
    std::array<u8, 16> attribute{};
    u8 overscan = 0;
    std::array<u8, 768> dac{};
};

// One or two font sets of one height, 256 x height bytes each.
struct FontSets {
    u8 height = 16;
    std::vector<u8> set0;
    std::optional<std::vector<u8>> set1;
};

struct FontPaletteBlock {
    std::optional<PaletteImage> palette;
    std::optional<FontSets> fonts;
};

// What a played stream's step does (writer/extended_layout.md).
enum class PlayKind : u8 {
    paced_cells,  // cells that arrive one a character: cell i shows at arrival + i
    cells,        // cells that show at once
    scroll,       // the rows move up `count` lines
    clear,        // every cell blank
};

struct PlayStep {
    u32 arrival;  // the moment, in characters of the stream
    PlayKind kind;
    u8 attribute;  // of every cell of a run
    u8 row, column;
    u16 count;  // cells of a run, lines of a scroll, 1 for a clear
    u32 first;  // a run's first character in PlayedStream::characters

    // The moment of its last cell: a paced run's cells arrive one a character.
    u32 last_moment() const { return kind == PlayKind::paced_cells ? arrival + count - 1u : arrival; }
    bool is_run() const { return kind == PlayKind::paced_cells || kind == PlayKind::cells; }
    bool operator==(const PlayStep&) const = default;
};

// An animation that plays from a blank screen to the stored screen, its last
// frame.
struct PlayedStream {
    u16 rate = 0;    // characters a second
    u32 length = 0;  // characters of the stream
    u8 blank = 0;    // attribute of the blank screen, a clear and the rows a scroll brings in
    std::vector<PlayStep> steps;  // by moment
    std::vector<u8> characters;   // of the runs, one after another
};

// vitrine's own abilities (writer/extended_layout.md).
struct Extension {
    bool ice = false;    // attribute bit 7 brightens the background
    u16 piece_rows = 0;  // rows of the piece when it is taller than the display
    // The rows after the first screen in row blocks rather than behind a row
    // index. A piece whose file with a row index would pass 480 KB gets them
    // anyway.
    bool row_blocks = false;
    // A text screen that plays this stream before its last frame shows.
    std::optional<PlayedStream> play = std::nullopt;
};

struct StoredScreen {
    u8 screen_type = viewer::SCREEN_TEXT;
    u8 screen_mode = 3;
    u8 colour_select = 0x30;
    u16 columns = 80;
    u16 rows = 25;  // text rows of the display, or scan lines of a graphics screen
    u16 row_bytes = 80;
    bool is_colour = true;
    u16 mode_call = 0;
    u16 vesa_mode = 0;
    // The decoded rows in order, all stored_rows() of them. A text row is
    // row_bytes characters followed by row_bytes attributes; a graphics row
    // is row_bytes bytes of one scan line.
    std::vector<u8> rows_data;
    std::optional<FontPaletteBlock> block;
    std::optional<Extension> extension;
    // The art's SAUCE record, its comment block before it, kept past the
    // load image (writer/extended_layout.md); empty without one.
    std::vector<u8> sauce;

    // Rows of rows_data: more than `rows` for a piece that scrolls.
    u16 stored_rows() const { return extension && extension->piece_rows > rows ? extension->piece_rows : rows; }
    // Whether the file carries the viewer's code for tall pieces, iCE
    // screens and played streams after its data.
    bool needs_viewer_module() const {
        return extension && (extension->ice || stored_rows() > rows || extension->play);
    }
};

// A text screen from character/attribute pairs, row by row as in video memory.
StoredScreen text_screen(u16 columns, u16 rows, const std::vector<u8>& cells, u8 mode = 3, bool colour = true);

}  // namespace writer
