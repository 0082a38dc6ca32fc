#pragma once
// A screen file shown in Debian's DOSBox on a display of its own (Xvfb), and
// DOSBox's own screenshots of it (its Ctrl-F5 key, typed with xdotool).

#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"

namespace dos_tests {

// Runs the file with `tail` (a /T option, so that it ends by itself) and
// takes screenshots while it runs; returns the PNG files in the order taken.
// Throws std::runtime_error when Xvfb, xdotool or DOSBox cannot be run.
std::vector<std::filesystem::path> screenshots_in_dosbox(const std::string& machine, const std::vector<u8>& screen_file,
                                                         const std::string& tail,
                                                         const std::filesystem::path& folder);

}  // namespace dos_tests
