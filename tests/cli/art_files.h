#pragma once
// Small art, font and palette files for the command tests.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/types.h"
#include "support/png_bytes.h"

namespace cli_test {

inline void append(std::vector<u8>& to, const std::vector<u8>& more) { to.insert(to.end(), more.begin(), more.end()); }

// Character/attribute pairs that differ from cell to cell; attribute bit 7
// stays clear.
inline std::vector<u8> patterned_cells(std::size_t count) {
    std::vector<u8> cells;
    for (std::size_t i = 0; i < count; ++i) {
        cells.push_back(static_cast<u8>('A' + i % 26));
        cells.push_back(static_cast<u8>(1 + i % 127));
    }
    return cells;
}

// The end-of-file character and a SAUCE record of these fields.
inline std::vector<u8> with_sauce(std::vector<u8> content, u8 data_type, u8 file_type, u8 flags) {
    content.push_back(0x1A);
    std::vector<u8> record(128, 0);
    std::copy_n("SAUCE00", 7, record.begin());
    record[94] = data_type;
    record[95] = file_type;
    record[105] = flags;
    append(content, record);
    return content;
}

// 16 six-bit colours that are not the VGA's own.
inline std::vector<u8> odd_colours() {
    std::vector<u8> colours;
    for (u8 i = 0; i < 48; ++i) colours.push_back(static_cast<u8>((i * 5 + 1) % 64));
    return colours;
}

inline std::vector<u8> glyphs(std::size_t count, u8 height) {
    std::vector<u8> bytes(count * height);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 3 + i / 256);
    return bytes;
}

// Plain XBin with a palette and a font of 256 or 512 characters.
inline std::vector<u8> xbin(u16 width, u16 height, u8 font_height, std::size_t characters) {
    const u8 flags = static_cast<u8>(0x03 | (characters == 512 ? 0x10 : 0));
    std::vector<u8> file = {'X', 'B', 'I', 'N', 0x1A, u8(width), u8(width >> 8), u8(height), u8(height >> 8),
                            font_height, flags};
    append(file, odd_colours());
    append(file, glyphs(characters, font_height));
    append(file, patterned_cells(std::size_t{width} * height));
    return file;
}

// ADF: version byte, 64 DAC entries, a 16-line font, then 80-column cells.
inline std::vector<u8> adf(const std::vector<u8>& cells) {
    std::vector<u8> file = {1};
    for (u8 i = 0; i < 192; ++i) file.push_back(static_cast<u8>(i % 64));
    append(file, glyphs(256, 16));
    append(file, cells);
    return file;
}

// PSF version 1 without a Unicode table.
inline std::vector<u8> psf1(u8 height, std::size_t characters) {
    std::vector<u8> file = {0x36, 0x04, static_cast<u8>(characters == 512 ? 1 : 0), height};
    append(file, glyphs(characters, height));
    return file;
}

// A PNG of one colour, 0xRRGGBB, with pixel (1, 0) in another.
inline std::vector<u8> png(unsigned width, unsigned height, u32 fill, u32 dot) {
    std::vector<u32> colours(std::size_t{width} * height, fill);
    colours[1] = dot;
    return testing_support::png_bytes(width, height, colours);
}

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<u8> rgb;  // 3 bytes a pixel
};

inline Picture decoded_png(const std::vector<u8>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        ADD_FAILURE() << "not a PNG";
        return picture;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = image.width;
    picture.height = image.height;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr));
    return picture;
}

}  // namespace cli_test
