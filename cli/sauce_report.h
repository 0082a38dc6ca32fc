#pragma once
// The lines that `info` prints of a SAUCE record and its comments.

#include <span>

#include "platform/types.h"

namespace cli {

// `tail`: bytes that end in a record, its comment block before it. CP437
// text is printed as UTF-8.
void print_sauce(std::span<const u8> tail);

}  // namespace cli
