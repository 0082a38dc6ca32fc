#pragma once
// Pictures of text art drawn straight from its cells, in the look of the
// monitor that would show its display: no screen file, no simulated PC, so
// no DOS limit on the width, the height or the file's name.

#include <optional>
#include <vector>

#include "import/display.h"
#include "render/png.h"
#include "sim/video/snapshot.h"
#include "writer/stored_screen.h"

namespace cli {

struct ArtLook {
    // Dots of a cell, 8 or 9; none for the mode's own: 9 as the VGA draws
    // text, 8 in the 132-column modes. Nine-dot cells repeat the eighth dot
    // of C0h-DFh, as the VGA's line graphics do.
    std::optional<u8> cell_width = {};
};

// The monitor of a VGA (an SVGA at 132 columns) once the viewer shows the
// stored text screen: mode, cell, font plane, palette and blinking, with
// blank video memory. A display wider than any screen gets the same look
// with its own columns.
sim::Snapshot text_look(const writer::StoredScreen& screen, const import::Display& display, const ArtLook& look);

// `rows` of the screen's stored rows in that look.
std::vector<u8> art_png(const writer::StoredScreen& screen, const import::Display& display, unsigned rows,
                        const ArtLook& look, const render::PngOptions& options);

}  // namespace cli
