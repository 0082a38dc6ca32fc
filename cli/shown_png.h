#pragma once
// A screen file as a monitor shows it: its viewer run with /N on the
// simulated PC that suits the screen, the picture it leaves taken as PNG.

#include <span>
#include <vector>

#include "platform/types.h"
#include "writer/screen_file_reader.h"

namespace cli {

// Throws std::runtime_error with one line when the viewer refuses the screen.
std::vector<u8> shown_png(std::span<const u8> file, const writer::ScreenFileInfo& info);

}  // namespace cli
