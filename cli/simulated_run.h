#pragma once
// What the commands that run a screen file on a simulated PC share: the name
// DOS gives the program, and the viewer's refusal as one line.

#include <stdexcept>
#include <string>

namespace cli {

// "C:\" and the file's name as DOS would list it: upper case, 8.3. Art is
// named as the screen file that make would write of it.
std::string dos_program_path(const std::string& file, bool as_screen_file = false);

// The viewer's message on the simulated display, for one error line.
std::runtime_error viewer_refusal(const std::string& adapter, const std::string& console);

}  // namespace cli
