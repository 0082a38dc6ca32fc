#pragma once
// Art for the benchmarks, made up as real art is: runs of one colour, block
// and shade characters, words. The same on every run.

#include <vector>

#include "platform/types.h"

namespace bench {

// `rows` rows of 80 cells as character/attribute pairs: a BIN file.
std::vector<u8> art_cells(unsigned rows, unsigned seed);

// The same cells as ANSI: SGR where the colour changes, rows of 80
// characters that wrap, shorter ones ended by CR LF.
std::vector<u8> ansi_file(const std::vector<u8>& cells);

}  // namespace bench
