// PNG images of the three graphics screens, and PSF fonts of both versions,
// plain and gzip-compressed.

#include <png.h>
#include <zlib.h>

#include <stdexcept>

#include "seeds/seeds.h"
#include "support/png_bytes.h"

namespace fuzz {

namespace {

Bytes png(u32 width, u32 height, const std::vector<u32>& colours) {
    std::vector<u32> pixels;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) pixels.push_back(colours[(x / 8 + y / 4) % colours.size()]);
    return testing_support::png_bytes(width, height, pixels);
}

Bytes gzip(const Bytes& plain) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot gzip a seed");
    Bytes out(deflateBound(&stream, static_cast<uLong>(plain.size())));
    stream.next_in = const_cast<u8*>(plain.data());
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

void put32(Bytes& to, u32 value) {
    for (int i = 0; i < 4; ++i) to.push_back(static_cast<u8>(value >> (8 * i)));
}

Bytes glyph_bytes(unsigned count, unsigned height) {
    Bytes bytes(count * height);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 13 + i / height);
    return bytes;
}

// Version 1 with 512 glyphs and a table: glyph i shows character i, some
// also a second one, some a sequence.
Bytes psf1_with_table() {
    Bytes font = {0x36, 0x04, 0x03, 14};
    const Bytes glyphs = glyph_bytes(512, 14);
    font.insert(font.end(), glyphs.begin(), glyphs.end());
    for (u16 i = 0; i < 512; ++i) {
        font.insert(font.end(), {low_byte(i), high_byte(i)});
        if (i % 5 == 0) font.insert(font.end(), {0x00, 0x25});
        if (i % 7 == 0) font.insert(font.end(), {0xFE, 0xFF, 0x41, 0x00, 0x01, 0x03});
        font.insert(font.end(), {0xFF, 0xFF});
    }
    return font;
}

Bytes psf2_with_table() {
    Bytes font = {0x72, 0xB5, 0x4A, 0x86};
    put32(font, 0);
    put32(font, 32);
    put32(font, 1);
    put32(font, 256);
    put32(font, 16);
    put32(font, 16);
    put32(font, 8);
    const Bytes glyphs = glyph_bytes(256, 16);
    font.insert(font.end(), glyphs.begin(), glyphs.end());
    for (unsigned i = 0; i < 256; ++i) {
        if (i < 0x80) font.push_back(static_cast<u8>(i));
        else font.insert(font.end(), {0xE2, static_cast<u8>(0x94 + i % 4), static_cast<u8>(0x80 + i % 64)});
        if (i % 9 == 0) font.insert(font.end(), {0xFE, 0x41, 0xCC, 0x81});
        font.push_back(0xFF);
    }
    return font;
}

}  // namespace

// The PNG in each of libpng's layouts the importer meets: grey, grey with
// alpha, RGB, RGBA, 16 bits a channel and a palette.
Bytes png_as(u32 width, u32 height, const std::vector<u32>& colours, png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = format;
    const std::size_t channels = PNG_IMAGE_SAMPLE_CHANNELS(format), size = PNG_IMAGE_SAMPLE_COMPONENT_SIZE(format);
    std::vector<u8> pixels(std::size_t{width} * height * channels * size);
    const bool alpha = format & PNG_FORMAT_FLAG_ALPHA;
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
            for (std::size_t c = 0; c < channels; ++c) {
                const u32 colour = colours[(x / 8 + y / 4) % colours.size()];
                const u8 value = alpha && c + 1 == channels ? 0xFF : static_cast<u8>(colour >> (8 * (2 - c % 3)));
                for (std::size_t b = 0; b < size; ++b) pixels[((std::size_t{y} * width + x) * channels + c) * size + b] = value;
            }
    png_alloc_size_t bytes = 0;
    if (!png_image_write_get_memory_size(image, bytes, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot size a seed PNG");
    Bytes out(bytes);
    if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write a seed PNG");
    out.resize(bytes);
    return out;
}

std::vector<Seed> png_images() {
    const std::vector<u32> cga = {0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF}, mono = {0x000000, 0xFFFFFF};
    return {{"cga320x200", png(320, 200, cga)},
            {"cga640x200", png(640, 200, mono)},
            {"hercules720x348", png(720, 348, {0xFFFFFF, 0x000000})},
            {"grey640x200", png_as(640, 200, mono, PNG_FORMAT_GRAY)},
            {"grey-alpha640x200", png_as(640, 200, mono, PNG_FORMAT_GA)},
            {"rgba320x200", png_as(320, 200, cga, PNG_FORMAT_RGBA)},
            // Refused: linear light is not the CGA's colours, 8 x 8 no screen's size.
            {"rgb16-320x200", png_as(320, 200, cga, PNG_FORMAT_LINEAR_RGB), false},
            {"small8x8", png(8, 8, cga), false}};
}

std::vector<Seed> psf_fonts() {
    Bytes plain = {0x36, 0x04, 0x00, 16};
    const Bytes glyphs = glyph_bytes(256, 16);
    plain.insert(plain.end(), glyphs.begin(), glyphs.end());
    return {{"psf1", plain},
            {"psf1-512-table", psf1_with_table()},
            {"psf2-table", psf2_with_table()},
            {"psf2-table-gzip", gzip(psf2_with_table())}};
}

}  // namespace fuzz
