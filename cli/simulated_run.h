#pragma once
// What the commands that run a screen file on a simulated PC share: the
// check that it is one, the name DOS gives the program, and the viewer's
// refusal as one line.

#include <span>
#include <stdexcept>
#include <string>

#include "platform/types.h"

namespace cli {

// The viewer's exit code for Ctrl-C and for every error, refusals included.
constexpr u8 VIEWER_FAILED = 255;

// Refuses bytes that do not hold a screen file, with the reader's reason.
void check_screen_file(std::span<const u8> file);
// Refuses a screen file that its own viewer cannot run without harm; bytes
// that the reader takes for no screen file pass, as DOS runs them.
void check_harmless(std::span<const u8> file);

// The viewer's text without the line ends it prints around and inside it.
std::string one_line(const std::string& console);

// The viewer's message on the simulated display, for one error line.
std::runtime_error viewer_refusal(const std::string& adapter, const std::string& console);

}  // namespace cli
