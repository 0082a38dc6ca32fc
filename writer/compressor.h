#pragma once
// Row coding of the stored screen: literal bytes below C0h, runs C0h|n + value
// for n = 1..63, never across the end of a part (a graphics row, or the
// characters or the attributes of a text row).

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

// Byte values stored only in runs, as the capture tool stores them.
constexpr u8 RUN_ONLY_VALUES = 0xC0;

struct CompressedData {
    std::vector<u8> bytes;
    std::size_t literals = 0;
    std::size_t runs = 0;
};

// Codes one part in the fewest bytes the scheme allows.
void compress_part(std::span<const u8> part, CompressedData& out);

// Codes rows_data as consecutive parts of part_length bytes: row_bytes for
// every screen type, since a text row is its characters then its attributes.
CompressedData compress_screen_data(std::span<const u8> rows_data, std::size_t part_length);

}  // namespace writer
