#pragma once
// Canonical Huffman codes for deflate: lengths no longer than a limit from
// symbol counts, and the codes that the lengths give.

#include <span>
#include <vector>

#include "platform/types.h"

namespace render::png {

// A length for each count: 0 for a count of 0, otherwise at most `limit`
// bits, the code complete. Fewer than two used symbols get two codes of one
// bit (the second on the lowest unused symbol), which every inflater takes.
std::vector<u8> code_lengths(std::span<const u32> counts, unsigned limit);

// The canonical codes of those lengths, bit-reversed for writing lowest bit
// first.
std::vector<u16> codes_of(std::span<const u8> lengths);

}  // namespace render::png
