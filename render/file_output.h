#pragma once
// Output files are written whole or not at all: a temporary file in the same
// folder, then a rename. Errors are std::runtime_error naming the file.

#include <filesystem>
#include <span>

#include "platform/types.h"

namespace render {

void write_file_replacing(const std::filesystem::path& path, std::span<const u8> bytes);

}  // namespace render
