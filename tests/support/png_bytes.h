#pragma once
// PNG files for fixtures, made with libpng's simplified interface, so they
// do not come from the code under test. Colours are 0xRRGGBB, row by row;
// one pixel may be fully transparent.

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/types.h"

namespace testing_support {

inline std::vector<u8> png_bytes(unsigned width, unsigned height, const std::vector<u32>& colours,
                                 std::size_t transparent = SIZE_MAX) {
    const bool alpha = transparent != SIZE_MAX;
    std::vector<u8> pixels;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const u32 c = colours[i];
        pixels.insert(pixels.end(), {u8(c >> 16), u8(c >> 8), u8(c)});
        if (alpha) pixels.push_back(i == transparent ? 0 : 255);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot size a fixture PNG");
    std::vector<u8> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write a fixture PNG");
    out.resize(size);
    return out;
}

}  // namespace testing_support
