#pragma once
// A PNG file from rows of samples, whole in memory: filter None, deflated
// by our own encoder, in the few chunks a picture needs (IHDR, PLTE for a
// palette, IDAT, IEND).

#include <array>
#include <string_view>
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

// The parts of a file, for one of many pictures (render/animated_png.h).
inline constexpr std::array<u8, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
void put32(std::vector<u8>& out, u32 value);
void chunk(std::vector<u8>& out, std::string_view type, const std::vector<u8>& data);
void check_size(const PngRows& rows);
std::vector<u8> header(const PngRows& rows);  // IHDR's data
std::vector<u8> palette_chunk(const std::vector<Rgb>& palette);
std::vector<u8> deflated(const PngRows& rows);  // the rows as IDAT holds them

}  // namespace render
