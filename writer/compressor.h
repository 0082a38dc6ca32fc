#pragma once
// Row coding of the stored screen: each row on its own (a text row is its
// characters then its attributes), in the fewest bytes the code allows:
// literal bytes up to C0h, runs of 1 to 63 for the rest.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"
#include "writer/stored_screen.h"

namespace writer {

struct CompressedData {
    std::vector<u8> bytes;
    std::size_t literals = 0;
    std::size_t runs = 0;
    std::vector<std::size_t> row_starts;  // where each row's codes begin
};

// Codes one row in the fewest bytes the scheme allows.
void compress_row(std::span<const u8> row, CompressedData& out);

// Codes the screen's rows one after the other.
CompressedData compress_screen_data(const StoredScreen& screen);

}  // namespace writer
