#pragma once
// The rows of a tall piece beyond its first screen, in blocks of a fixed
// number of rows, each coded on its own with a byte-aligned LZ code that an
// 8086 decodes in a short loop (writer/extended_layout.md). A block is a
// series of sequences:
//
//   token   bit 7: the match offset is one byte; bits 6-4: literals, 0-6 or
//           7 with a length byte after the token; bits 3-0: match length
//           less 3, 0-14 or 15 with a length byte after the offset
//   length  extended: 0-254 added to 7 (literals) or 18 (match); or 255
//           and a word that is added
//   literals, then (unless the block is complete) the offset back from the
//   next byte: whole cells up to 512 bytes as one byte, offset / 2 - 1, any
//   other as a word; then the match's length byte
//
// The block ends when its bytes are made, after literals or after a match.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

// The fewest bytes that code the block in this code: a parse over every
// match the block holds. Blocks are at most 65,535 bytes.
std::vector<u8> compress_block(std::span<const u8> block);

// The block's `size` bytes; throws std::invalid_argument when the codes do
// not make exactly that many.
std::vector<u8> decompress_block(std::span<const u8> codes, std::size_t size);

}  // namespace writer
