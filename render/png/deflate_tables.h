#pragma once
// Deflate's length and distance codes with their extra bits.

#include <array>
#include <bit>

#include "platform/types.h"

namespace render::png {

constexpr unsigned END_OF_BLOCK = 256, LITERAL_LENGTH_CODES = 286, DISTANCE_CODES = 30;

struct CodeOf {
    u16 code;  // length codes from 257
    u8 extra;  // extra bits
    u16 base;  // the least value of the code
};

// For match lengths 3 to 258.
inline const CodeOf& length_code(unsigned length) {
    static const std::array<CodeOf, 259> table = [] {
        constexpr u16 bases[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        constexpr u8 extras[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        std::array<CodeOf, 259> t{};
        for (unsigned c = 0; c < 29; ++c)
            for (unsigned l = bases[c]; l < bases[c] + (1u << extras[c]) && l <= 258; ++l)
                t[l] = {static_cast<u16>(257 + c), extras[c], bases[c]};
        return t;
    }();
    return table[length];
}

// For distances 1 to 32768.
inline CodeOf distance_code(unsigned distance) {
    static const std::array<CodeOf, 30> codes = [] {
        std::array<CodeOf, 30> t{};
        unsigned base = 1;
        for (unsigned c = 0; c < 30; ++c) {
            const u8 extra = static_cast<u8>(c < 4 ? 0 : c / 2 - 1);
            t[c] = {static_cast<u16>(c), extra, static_cast<u16>(base)};
            base += 1u << extra;
        }
        return t;
    }();
    const unsigned d = distance - 1;
    if (d < 4) return codes[d];
    const unsigned top = unsigned(std::bit_width(d)) - 1;  // d lies in [2^top, 2^(top+1))
    const unsigned code = 2 * top + ((d >> (top - 1)) & 1);
    return codes[code];
}

}  // namespace render::png
