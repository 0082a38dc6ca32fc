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

// Any file written whole or not at all, as above. Sync::no skips the fsync,
// for output that can be made again (pictures) and costs more to sync than
// to make.
enum class Sync { no, yes };
void write_file_whole(const std::filesystem::path& path, std::span<const u8> bytes, Sync sync);

std::vector<u8> read_file_bytes(const std::filesystem::path& path);

}  // namespace writer
