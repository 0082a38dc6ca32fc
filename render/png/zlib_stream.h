#pragma once
// A zlib stream of a picture's rows, deflated by our own encoder, which
// knows where a picture of text repeats itself.

#include <span>
#include <vector>

#include "render/png/match_finder.h"

namespace render::png {

std::vector<u8> zlib_stream(std::span<const u8> data, const PictureShape& shape);

}  // namespace render::png
