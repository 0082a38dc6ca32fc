#include "render/png.h"

#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

namespace render {
namespace {

constexpr unsigned MAX_SCALE = 8;
constexpr int COMPRESSION_LEVEL = 1;

void check_scale(unsigned scale) {
    if (scale < 1 || scale > MAX_SCALE)
        throw std::runtime_error(fmt::format("the scale must be 1 to {}, not {}", MAX_SCALE, scale));
}

// libpng's errors end in a longjmp to encode(), whose frame holds nothing
// to destroy; the output callback never lets an exception into libpng.
struct Encoder {
    std::vector<u8> bytes;
    bool out_of_memory = false;
    char message[128] = "libpng failed";
};

void record_error(png_structp png, png_const_charp message) {
    Encoder& encoder = *static_cast<Encoder*>(png_get_error_ptr(png));
    std::snprintf(encoder.message, sizeof encoder.message, "%s", message);
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t size) {
    Encoder& encoder = *static_cast<Encoder*>(png_get_io_ptr(png));
    if (encoder.out_of_memory) return;
    try {
        encoder.bytes.insert(encoder.bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        encoder.out_of_memory = true;
    }
}

void flush_nothing(png_structp) {}

// The rows as the PNG stores them: palette entries packed 1, 2, 4 or 8 bits
// a pixel, the fewest that hold the palette, or RGB for more than 256 colours.
struct Rows {
    unsigned width = 0, height = 0;
    bool rgb = false;
    int depth = 8;
    std::vector<png_color> palette;
    std::size_t row_bytes = 0;
    std::vector<u8> bytes;
};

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

Rows packed_rows(const IndexedImage& image) {
    Rows rows{image.width, image.height, false, depth_for(image.palette.size()), {}, 0, {}};
    for (const Rgb& c : image.palette) rows.palette.push_back(png_color{c.r, c.g, c.b});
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

Rows rgb_rows(const Image& image) {
    return Rows{image.width, image.height, true, 8, {}, std::size_t{image.width} * 3, image.rgb};
}

// No row filter: flat-coloured screens compress best and fastest unfiltered.
// The lowest compression level: on screens it takes a third of the time of
// the default, for files about a third larger.
bool encode(png_structp png, png_infop info, const Rows& rows, Encoder& encoder) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &encoder, append, flush_nothing);
    png_set_compression_level(png, COMPRESSION_LEVEL);
    png_set_IHDR(png, info, rows.width, rows.height, rows.depth, rows.rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!rows.rgb) png_set_PLTE(png, info, rows.palette.data(), int(rows.palette.size()));
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (unsigned y = 0; y < rows.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rows.bytes[y * rows.row_bytes]));
    png_write_end(png, nullptr);
    return true;
}

std::vector<u8> encode_rows(const Rows& rows) {
    Encoder encoder;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder, record_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && encode(png, info, rows, encoder);
    png_destroy_write_struct(&png, &info);
    if (!written || encoder.out_of_memory)
        throw std::runtime_error(fmt::format("the PNG image cannot be made: {}",
                                             encoder.out_of_memory ? "out of memory" : encoder.message));
    return std::move(encoder.bytes);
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

std::vector<u8> encode_png(const IndexedImage& image) { return encode_rows(packed_rows(image)); }

std::vector<u8> encode_png(const Image& image) {
    const std::optional<IndexedImage> few_colours = indexed(image);
    return encode_rows(few_colours ? packed_rows(*few_colours) : rgb_rows(image));
}

std::vector<u8> snapshot_png(const sim::Snapshot& s, const RenderOptions& render_options,
                             const PngOptions& png_options) {
    const IndexedImage picture = render_indexed(s, render_options);
    if (png_options.scale == 1 && !png_options.aspect) return encode_png(picture);
    return encode_png(resized(picture, png_options));
}

}  // namespace render
