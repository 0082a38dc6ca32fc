#pragma once
// The art's SAUCE record kept in a screen file: past the load image, from the
// first byte after the last of the file's pages, so DOS never loads it; the
// DOS end-of-file byte first, then the comment block and the record, as
// SAUCE has them (writer/extended_layout.md).

#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

// Appends the tail to a whole screen file of `pages` pages; nothing for an
// empty `sauce`.
void append_sauce_tail(std::vector<u8>& file, u16 pages, std::span<const u8> sauce);

// The comment block and record that a file of `pages` pages keeps past its
// load image; empty when what follows is no such tail.
std::vector<u8> kept_sauce(std::span<const u8> file, u16 pages);

}  // namespace writer
