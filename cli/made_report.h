#pragma once
// What `make` and `restub` print about the screen file they wrote.

#include <cstdio>
#include <string>

#include "writer/screen_file_reader.h"

namespace cli {

void report_made(std::FILE* out, const std::string& target, const writer::ScreenFileInfo& info);

}  // namespace cli
