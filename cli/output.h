#pragma once
// Where a command's file goes: a path, or standard output for "-".

#include <cstdio>
#include <span>
#include <string>

#include "platform/types.h"

namespace cli {

bool is_standard_output(const std::string& path);

// A path is written whole or not at all (temporary file and rename).
void write_output(const std::string& path, std::span<const u8> bytes);

// Reports go to standard error when standard output carries the file.
std::FILE* report_stream(const std::string& output);

}  // namespace cli
