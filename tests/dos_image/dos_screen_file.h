#pragma once
// A screen file made to carry another real-mode image than the viewer's,
// placed as the writer places the viewer: the stub over the viewer's region
// around the record, the code on the first paragraph after the file's end.

#include <span>
#include <vector>

#include "platform/types.h"

namespace testing_support {

std::vector<u8> with_dos_viewer(std::vector<u8> file, std::span<const u8> stub, std::span<const u8> code);

}  // namespace testing_support
