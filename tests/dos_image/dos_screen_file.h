#pragma once
// Screen files that carry the DOS build of the viewer, placed as the writer
// places it: the stub over the viewer's region around the record, the code on
// the first paragraph after the compressed data.

#include <span>
#include <vector>

#include "platform/types.h"
#include "writer/stored_screen.h"

namespace testing_support {

std::vector<u8> with_dos_viewer(std::vector<u8> file);
// The same with another real-mode image than the viewer's.
std::vector<u8> with_dos_viewer(std::vector<u8> file, std::span<const u8> stub, std::span<const u8> code);
std::vector<u8> dos_screen_file(const writer::StoredScreen& screen);

}  // namespace testing_support
