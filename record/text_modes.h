#pragma once
// Text geometries beyond the plain BIOS modes.

#include "platform/types.h"

namespace viewer {

// The VBE text mode of 132 columns with 25, 43 or 50 rows, or 0.
constexpr u16 vbe_text_mode(u16 columns, u16 rows) {
    if (columns != 132) return 0;
    if (rows == 25) return 0x109;
    if (rows == 43) return 0x10A;
    if (rows == 50) return 0x10B;
    return 0;
}

}  // namespace viewer
