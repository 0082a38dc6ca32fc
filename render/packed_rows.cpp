#include "render/packed_rows.h"

#include <emmintrin.h>

#include <cstring>

namespace render {
namespace {

int depth_for(std::size_t colours) {
    int depth = 1;
    while ((std::size_t{1} << depth) < colours) depth *= 2;
    return depth;
}

template <unsigned depth>
void pack(const u8* from, unsigned width, u8* to) {
    constexpr unsigned per_byte = 8 / depth;
    const unsigned whole = width / per_byte, left = width % per_byte;
    for (unsigned i = 0; i < whole; ++i, from += per_byte) {
        unsigned byte = 0;
        for (unsigned k = 0; k < per_byte; ++k) byte = byte << depth | from[k];
        to[i] = u8(byte);
    }
    if (left == 0) return;
    unsigned byte = 0;
    for (unsigned k = 0; k < per_byte; ++k) byte = byte << depth | (k < left ? from[k] : 0u);
    to[whole] = u8(byte);
}

// Sixteen entries of four bits a load: each pair of bytes, as one 16-bit
// lane, becomes its first byte's low half over its second's, and the lanes
// close up into bytes.
void pack4(const u8* from, unsigned width, u8* to) {
    const __m128i low_byte = _mm_set1_epi16(0x00FF);
    unsigned x = 0;
    for (; x + 16 <= width; x += 16, to += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low_byte), 4), _mm_srli_epi16(v, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(pairs, pairs));
    }
    if (x < width) pack<4>(from + x, width - x, to);
}

}  // namespace

PngRows palette_rows(unsigned width, unsigned height, std::vector<Rgb> palette, CellSize cell) {
    PngRows rows{width, height, depth_for(palette.size()), false, std::move(palette), 0, {}, cell};
    rows.row_bytes = (std::size_t{width} * unsigned(rows.depth) + 7) / 8;
    rows.scanlines.resize((rows.row_bytes + 1) * height);
    return rows;
}

void pack_line(const u8* entries, unsigned y, PngRows& rows) {
    u8* to = rows.scanlines.data() + y * (rows.row_bytes + 1) + 1;
    switch (rows.depth) {
        case 1:
            return pack<1>(entries, rows.width, to);
        case 2:
            return pack<2>(entries, rows.width, to);
        case 4:
            return pack4(entries, rows.width, to);
        default:
            std::memcpy(to, entries, rows.width);
    }
}

PngRows packed_rows(const IndexedImage& image) {
    PngRows rows = palette_rows(image.width, image.height, image.palette, image.cell);
    for (unsigned y = 0; y < image.height; ++y) pack_line(image.pixels.data() + std::size_t{y} * image.width, y, rows);
    return rows;
}

}  // namespace render
