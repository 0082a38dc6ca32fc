#pragma once
// Pictures, as PNG, of what the monitor of a simulated PC shows.

#include <span>
#include <vector>

#include "platform/types.h"
#include "cli/whole_piece.h"
#include "render/render.h"
#include "sim/video/snapshot.h"
#include "reader/screen_file_reader.h"

namespace cli {

// How the monitor draws what it shows: text in the font plane's font, else
// in the video ROM's.
render::RenderOptions monitor_look(const sim::Snapshot& shown);

// A screen file as a monitor shows it: its viewer run with /N on the
// simulated PC that suits the screen, the picture it leaves, with every row
// of a piece that scrolls. Throws
// std::runtime_error with one line when the viewer refuses the screen.
PiecePicture shown_png(std::span<const u8> file, const reader::ScreenFileInfo& info);

}  // namespace cli
