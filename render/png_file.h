#pragma once
// A PNG file from rows of samples, whole in memory: the row filter that
// compresses best (tried with libdeflate), deflated by zlib, in the few
// chunks a picture needs (IHDR, PLTE for a palette, IDAT, IEND).

#include <vector>

#include "render/image.h"

namespace render {

struct PngRows {
    unsigned width = 0, height = 0;
    int depth = 8;             // bits a sample: 1, 2, 4 or 8
    bool rgb = false;          // three samples a pixel, else one palette entry
    std::vector<Rgb> palette;  // for palette rows
    std::size_t row_bytes = 0;
    std::vector<u8> bytes;  // height rows of row_bytes, packed leftmost pixel in the high bits
};

// Throws std::runtime_error with one line when the rows make no picture.
std::vector<u8> png_file(const PngRows& rows);

}  // namespace render
