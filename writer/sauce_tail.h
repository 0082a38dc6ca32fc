#pragma once
// The art's SAUCE record kept in a screen file: past the load image, from the
// first byte after the last of the file's pages (or its streamed row blocks),
// so DOS never loads it; the
// DOS end-of-file byte first, then the comment block and the record, as
// SAUCE has them (writer/extended_layout.md).

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

// The DOS end-of-file byte that the tail begins with.
constexpr u8 SAUCE_TAIL_MARK = 0x1A;

// Appends the tail at file offset `tail_at`, the end of the file's pages or
// of its streamed row blocks; nothing for an empty `sauce`.
void append_sauce_tail(std::vector<u8>& file, std::size_t tail_at, std::span<const u8> sauce);

}  // namespace writer
