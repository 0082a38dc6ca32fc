#pragma once
// Whether the viewer in a screen file can run it without harm: the fields
// DOS loads it by, the viewer's own page count, its module, and the data
// against what DOS loads. A file that the viewer handles within its bounds
// passes, as DOS would run it; one that would have the viewer run foreign
// code, free the memory it stands in, or read what DOS never loaded does not.

#include <optional>
#include <span>
#include <string>

#include "platform/types.h"
#include "reader/screen_file_reader.h"

namespace reader {

// One line that names the field at fault; none for a file the viewer runs
// within its bounds.
std::optional<std::string> harm_in(std::span<const u8> file, const ScreenFileInfo& info);

// A ScreenFileError with the line of harm_in, if it has one.
void check_runnable(std::span<const u8> file, const ScreenFileInfo& info);

// read_screen_file, then check_runnable.
ScreenFileInfo read_runnable_screen_file(std::span<const u8> file);

}  // namespace reader
