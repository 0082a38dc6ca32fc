#pragma once
// Instructions as an 8086 (or 8088) decodes them: only the opcodes that the
// processor has, so that code for later processors, which an 8086 does not
// trap but runs as something else, is found.

#include <optional>
#include <span>

#include "platform/types.h"

namespace testing_support {

struct Decoded8086 {
    u8 length = 0;
    // A conditional branch (Jcc, LOOP, LOOPE, LOOPNE, JCXZ): it goes two ways.
    bool conditional = false;
};

// The instruction at the start of `bytes`, or none when the bytes there are
// no 8086 instruction (or it runs past them).
std::optional<Decoded8086> decode_8086(std::span<const u8> bytes);

}  // namespace testing_support
