#pragma once
// The real-mode viewer as the DOS build made it, for the writer to embed.
//
// The stub covers the viewer's segment from offset 0000h: the entry jump, the
// record's place 0003h-014Bh (zeros here: the writer stores the record), and
// the start-up code from 014Ch. The code runs in a segment of its own: the
// writer puts it on a paragraph boundary at or after the end of the
// compressed data, and stores its distance from the viewer's segment, in
// paragraphs, in the stub's word at DOS_CODE_PARAGRAPHS_WORD.

#include <span>

#include "platform/types.h"

namespace writer {

std::span<const u8> dos_viewer_stub();
std::span<const u8> dos_viewer_code();

// Segment offset of the stub's code paragraph word (checked at link time).
constexpr u16 DOS_CODE_PARAGRAPHS_WORD = 0x015B;

}  // namespace writer
