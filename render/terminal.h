#pragma once
// The monitor drawn on a terminal with 24-bit colour: one escape-code string
// that draws from the top-left corner (cursor home, no scrolling, no line
// feed after the last row) and ends with the attributes reset.
//
// Text: one terminal cell per character cell, CP437 shown as Unicode, cut to
// the terminal's size; the stored fonts are not shown. Graphics: the upper
// half block U+2580, its top pixel the foreground and its bottom pixel the
// background, scaled down to fit in the 4:3 shape of the monitor, each cell
// pixel the average of the picture's pixels it covers. A dark picture is
// black blank cells.

#include <string>

#include "render/render.h"

namespace render {

struct TerminalSize {
    unsigned columns = 80, rows = 25;
};

std::string terminal_view(const sim::Snapshot& s, TerminalSize size);

// A picture as half blocks, fitted to the size as above.
std::string half_block_view(const Image& image, TerminalSize size);

}  // namespace render
