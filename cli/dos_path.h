#pragma once
// Program paths as DOS gives them: a drive, a backslash and names of up to
// eight characters with an extension of up to three, in capitals.

#include <string>

namespace cli {

// The path, in capitals; throws CLI::ValidationError with one line for a
// path that DOS could not give a program.
std::string checked_dos_path(const std::string& path);

// "C:\" and the name that DOS makes of the host file's: capitals, the name
// cut to eight characters and the extension to three (art gets the .EXE of
// the screen file that make would write). Throws CLI::ValidationError for
// a name that has no DOS form.
std::string dos_program_path(const std::string& host_file, bool as_screen_file = false);

// dos_program_path, or for a name with no DOS form the plain one of a
// screen file, C:\SCREEN.EXE: the name the viewer's messages give a file
// whose DOS name is not known.
std::string shown_program_path(const std::string& host_file, bool as_screen_file = false);

// Whether DOS runs the file of this path as a program: a .EXE or a .COM.
bool runs_under_dos(const std::string& dos_path);

}  // namespace cli
