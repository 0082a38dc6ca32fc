#pragma once
// The byte-aligned LZ code of a row block (writer/row_blocks.h), decoded
// from the block buffer into the block cache, both in the WorkArea.

#include "platform/types.h"

namespace viewer {

// Decodes the codes from `codes_from` (in the buffer, after the stamp) up to
// `codes_end` into `size` bytes at the cache; whether exactly those were
// made. Codes after them are not read; a code that reaches outside the
// codes, before the cache or past its `size` bytes fails.
bool decode_block(u16 codes_from, u16 codes_end, u16 size);

}  // namespace viewer
