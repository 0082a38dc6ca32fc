#pragma once
// A PNG file from rows of samples, whole in memory: filter None, deflated
// by our own encoder, in the few chunks a picture needs (IHDR, PLTE for a
// palette, IDAT, IEND).

#include <vector>

#include "render/image.h"

namespace render {

struct PngRows {
    unsigned width = 0, height = 0;
    int depth = 8;             // bits a sample: 1, 2, 4 or 8
    bool rgb = false;          // three samples a pixel, else one palette entry
    std::vector<Rgb> palette;  // for palette rows
    std::size_t row_bytes = 0;
    // height rows, each its filter byte (0) then row_bytes packed, leftmost
    // pixel in the high bits: the bytes that are deflated.
    std::vector<u8> scanlines;
    CellSize cell;  // of the text the picture shows, if any
};

// Throws std::runtime_error with one line when the rows make no picture.
std::vector<u8> png_file(const PngRows& rows);

}  // namespace render
