#pragma once
// Files in and out. Errors are std::runtime_error with one line that names
// the file.

#include <filesystem>
#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

// Writes through a temporary file in the same folder and a rename, so the
// target is either the old file or the whole new one.
void write_screen_file(const std::filesystem::path& path, std::span<const u8> bytes);

std::vector<u8> read_file_bytes(const std::filesystem::path& path);

}  // namespace writer
