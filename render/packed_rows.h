#pragma once
// Palette entries packed into PNG scan lines: the fewest bits a pixel that
// hold the palette, leftmost pixel in the high bits, each line behind its
// filter byte.

#include "render/png_file.h"

namespace render {

// Rows for a picture of `palette`, every scan line zero.
PngRows palette_rows(unsigned width, unsigned height, std::vector<Rgb> palette, CellSize cell);

// Line y of the rows from `width` palette entries.
void pack_line(const u8* entries, unsigned y, PngRows& rows);

PngRows packed_rows(const IndexedImage& image);

}  // namespace render
