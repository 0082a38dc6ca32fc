#pragma once
// A snapshot of the monitor as pixels: text cells with their fonts, CGA and
// Hercules graphics. A dark picture is all black, border included, as the
// monitor shows it with the video signal off. Bad snapshots and EGA/VGA
// graphics modes are refused with std::runtime_error and one line of text.

#include <span>

#include "sim/video/snapshot.h"
#include "render/image.h"

namespace render {

struct RenderOptions {
    // The character patterns of the video ROM, 256 of char_height bytes, for
    // text on adapters without a font plane (CGA, MDA, Hercules).
    std::span<const u8> rom_font;
    bool cursor = false;  // draw the text cursor where it is shown
};

Image render_image(const sim::Snapshot& s, const RenderOptions& options = {});
// The same picture, indexed.
IndexedImage render_indexed(const sim::Snapshot& s, const RenderOptions& options = {});

// Rows of cells as a screen file stores them (a row's characters, then its
// attributes, `columns` of the snapshot each), drawn as the monitor draws
// the text snapshot `s`: its font, colours, cell size, blinking; no cursor.
struct StoredRows {
    std::span<const u8> cells;
    unsigned rows;
};
IndexedImage render_stored_rows(const sim::Snapshot& s, StoredRows rows, const RenderOptions& options = {});

// Throws what render_image would refuse the snapshot for.
void check_snapshot(const sim::Snapshot& s);
// And what render_stored_rows would refuse.
void check_stored_rows(const sim::Snapshot& s, StoredRows rows);

// The size of the picture in pixels.
unsigned picture_width(const sim::Snapshot& s);
unsigned picture_height(const sim::Snapshot& s);

}  // namespace render
