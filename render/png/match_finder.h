#pragma once
// Deflate's matches in a picture of text. The same glyph row in the same
// colours recurs along the scan line, on the line above and in the cell row
// above, so those places are tried first; a small hash of six bytes finds
// the rest. Each candidate is weighed by the bits it saves at the given
// costs, with one step of lazy matching.

#include <array>
#include <span>
#include <vector>

#include "platform/types.h"

namespace render::png {

// Where in the picture's rows the same bytes are likely to be found again.
struct PictureShape {
    std::size_t line = 0;        // bytes of a scan line, its filter byte included
    unsigned cell_lines = 0;     // scan lines of a text row, 0 for none
    std::size_t cell_bytes = 0;  // bytes of the fewest cells that end on a byte, 0 for none
};

// A literal byte, or a match of 3 to 258 bytes at 1 to 32768 back.
struct Symbol {
    u32 value;

    static constexpr u32 MATCH = 0x80000000;
    static Symbol literal(u8 byte) { return {byte}; }
    static Symbol match(unsigned length, unsigned distance) { return {MATCH | length << 16 | (distance - 1)}; }
    bool is_match() const { return value & MATCH; }
    unsigned length() const { return (value >> 16) & 0x1FF; }
    unsigned distance() const { return (value & 0xFFFF) + 1; }
};

// What the symbols cost in bits, as far as the finder weighs its choices:
// each literal byte, each match length and each distance code, extra bits
// included.
struct BitCosts {
    std::array<u8, 256> literal;
    std::array<u8, 259> length;
    std::array<u8, 30> distance_code;
};

// Before any code is known: a literal costs a few bits, a distance its extra
// bits.
BitCosts first_guess_costs();

// How hard the finder looks: a first parse that only prices the symbols
// does with far fewer candidates than the one that is written.
enum class Effort { pricing, full };

std::vector<Symbol> find_matches(std::span<const u8> data, const PictureShape& shape, const BitCosts& costs,
                                 Effort effort);

}  // namespace render::png
