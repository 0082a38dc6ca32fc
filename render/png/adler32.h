#pragma once
// The Adler-32 check of a zlib stream, sixteen bytes a step: a tall
// picture's tens of megabytes pass through it once.

#include <span>

#include "platform/types.h"

namespace render::png {

u32 adler32_of(std::span<const u8> data);

}  // namespace render::png
