#include "render/png.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "render/png_file.h"

namespace render {
namespace {

constexpr unsigned MAX_SCALE = 8;

void check_scale(unsigned scale) {
    if (scale < 1 || scale > MAX_SCALE)
        throw std::runtime_error(fmt::format("the scale must be 1 to {}, not {}", MAX_SCALE, scale));
}

int depth_for(std::size_t colours) {
    int depth = 1;
    while ((std::size_t{1} << depth) < colours) depth *= 2;
    return depth;
}

// Palette entries packed `depth` bits each, leftmost in the high bits.
template <unsigned depth>
void pack_row(const u8* from, unsigned width, u8* to) {
    constexpr unsigned per_byte = 8 / depth;
    unsigned x = 0;
    for (; x + per_byte <= width; x += per_byte) {
        unsigned byte = 0;
        for (unsigned i = 0; i < per_byte; ++i) byte = byte << depth | from[x + i];
        *to++ = u8(byte);
    }
    if (x == width) return;
    unsigned byte = 0;
    for (unsigned i = 0; i < per_byte; ++i) byte = byte << depth | (x + i < width ? from[x + i] : 0u);
    *to = u8(byte);
}

void pack_row(const u8* from, unsigned width, int depth, u8* to) {
    switch (depth) {
    case 1: return pack_row<1>(from, width, to);
    case 2: return pack_row<2>(from, width, to);
    case 4: return pack_row<4>(from, width, to);
    default: std::memcpy(to, from, width);
    }
}

PngRows packed_rows(const IndexedImage& image) {
    PngRows rows{image.width, image.height, depth_for(image.palette.size()), false, image.palette, 0, {}};
    rows.row_bytes = (std::size_t{image.width} * unsigned(rows.depth) + 7) / 8;
    rows.bytes.resize(rows.row_bytes * image.height);
    for (unsigned y = 0; y < image.height; ++y)
        pack_row(image.pixels.data() + std::size_t{y} * image.width, image.width, rows.depth,
                 rows.bytes.data() + y * rows.row_bytes);
    return rows;
}

// The palette entry of each pixel; nothing when there are more than 256
// colours. Runs of one colour are the rule, so only a change of colour
// searches the palette.
std::optional<IndexedImage> indexed(const Image& image) {
    IndexedImage out(image.width, image.height, {});
    const u8* rgb = image.rgb.data();
    Rgb last{};
    u8 last_entry = 0;
    bool first = true;
    for (u8& entry : out.pixels) {
        const Rgb colour{rgb[0], rgb[1], rgb[2]};
        rgb += 3;
        if (first || !(colour == last)) {
            const std::size_t found = std::find(out.palette.begin(), out.palette.end(), colour) - out.palette.begin();
            if (found == 256) return std::nullopt;
            if (found == out.palette.size()) out.palette.push_back(colour);
            last_entry = u8(found);
            last = colour;
            first = false;
        }
        entry = last_entry;
    }
    return out;
}

PngRows rgb_rows(const Image& image) {
    return PngRows{image.width, image.height, 8, true, {}, std::size_t{image.width} * 3, image.rgb};
}

// Rows of pixels of `size` bytes, enlarged and stretched as the options say.
std::vector<u8> resized_pixels(const std::vector<u8>& pixels, unsigned width, unsigned height, unsigned size,
                               unsigned new_width, unsigned new_height, unsigned scale) {
    std::vector<u8> out(std::size_t{new_width} * new_height * size);
    if (width == 0 || height == 0) return out;
    const std::size_t out_row = std::size_t{new_width} * size;
    for (unsigned y = 0; y < new_height; ++y) {
        const unsigned source_y = static_cast<unsigned>(std::size_t{y} * height / new_height);
        const u8* from = pixels.data() + std::size_t{source_y} * width * size;
        u8* to = out.data() + y * out_row;
        for (unsigned x = 0; x < new_width; ++x) std::memcpy(to + x * size, from + (x / scale) * size, size);
    }
    return out;
}

struct Size {
    unsigned width, height;
};

Size resized_size(unsigned width, unsigned height, const PngOptions& options) {
    check_scale(options.scale);
    const unsigned new_width = width * options.scale;
    return {new_width, options.aspect ? (new_width * 3 + 2) / 4 : height * options.scale};
}

}  // namespace

Image resized(const Image& image, const PngOptions& options) {
    const Size size = resized_size(image.width, image.height, options);
    Image out;
    out.width = size.width;
    out.height = size.height;
    out.rgb = resized_pixels(image.rgb, image.width, image.height, 3, size.width, size.height, options.scale);
    return out;
}

IndexedImage resized(const IndexedImage& image, const PngOptions& options) {
    const Size size = resized_size(image.width, image.height, options);
    IndexedImage out;
    out.width = size.width;
    out.height = size.height;
    out.palette = image.palette;
    out.pixels = resized_pixels(image.pixels, image.width, image.height, 1, size.width, size.height, options.scale);
    return out;
}

std::vector<u8> encode_png(const IndexedImage& image) { return png_file(packed_rows(image)); }

std::vector<u8> encode_png(const Image& image) {
    const std::optional<IndexedImage> few_colours = indexed(image);
    return png_file(few_colours ? packed_rows(*few_colours) : rgb_rows(image));
}

std::vector<u8> snapshot_png(const sim::Snapshot& s, const RenderOptions& render_options,
                             const PngOptions& png_options) {
    const IndexedImage picture = render_indexed(s, render_options);
    if (png_options.scale == 1 && !png_options.aspect) return encode_png(picture);
    return encode_png(resized(picture, png_options));
}

}  // namespace render
