#pragma once
// Files read and written whole. Errors are FileError: one line that names
// the file.

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "files/file_error.h"
#include "platform/types.h"

namespace files {

// Art, fonts, palettes and screen files are all far smaller than this.
constexpr std::size_t LARGEST_FILE = std::size_t{16} << 20;

// The file's bytes; a file larger than LARGEST_FILE is refused as it is read.
std::vector<u8> read_file(const std::filesystem::path& path);

// Written through a temporary file in the same folder and a rename, so the
// target is either the old file or the whole new one. Sync::yes waits until
// the bytes are on the disk: for what a crash would lose (screen files), not
// for what can be made again and costs more to sync than to make (pictures,
// JSON, traces).
// The temporary file has no name until it is whole, so a kill leaves none. A
// file that is there keeps its mode, and one that may not be written is
// refused; a symlink is followed to its target; a device or a FIFO is written
// to directly, never replaced.
enum class Sync { no, yes };
void write_file(const std::filesystem::path& path, std::span<const u8> bytes, Sync sync);

// Whether two paths name one file (through links too); false when either is
// not there.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace files
