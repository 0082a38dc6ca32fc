#pragma once
// One deflate block of symbols, in whichever of its three forms is shortest:
// dynamic Huffman codes, the fixed codes, or the bytes stored.

#include <span>

#include "render/png/bit_writer.h"
#include "render/png/match_finder.h"

namespace render::png {

// What each symbol would cost in the dynamic codes fitted to `symbols`;
// those they do not use are costed as long codes.
BitCosts costs_of(std::span<const Symbol> symbols);

// The bits of the block in its shortest form.
std::size_t block_bits(std::span<const Symbol> symbols, std::size_t bytes);

// `symbols` stand for `bytes`.
void write_block(BitWriter& out, std::span<const Symbol> symbols, std::span<const u8> bytes, bool last);

}  // namespace render::png
