#pragma once
// The whole stored piece of a screen that scrolls, drawn as the monitor draws
// its first screen: the mode, font, colours and blinking of that screen, the
// rows of the piece one under the other.

#include "render/png.h"
#include "sim/video/snapshot.h"
#include "reader/screen_file_reader.h"

namespace cli {

// Whether the monitor shows the screen's text geometry, so that the rest of
// its piece can be drawn in the same look.
bool shows_piece_of(const sim::Snapshot& shown, const writer::ScreenFileInfo& info);

// `shown` is the monitor with the screen's first rows (shows_piece_of).
// With aspect, rows are stretched as much as those of the first screen.
std::vector<u8> whole_piece_png(const sim::Snapshot& shown, const writer::ScreenFileInfo& info,
                                const render::RenderOptions& look, const render::PngOptions& options);

}  // namespace cli
