#include "render/png.h"

#include <fmt/format.h>
#include <png.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>

#include "render/file_output.h"

namespace render {
namespace {

constexpr unsigned MAX_SCALE = 8;

void check_scale(unsigned scale) {
    if (scale < 1 || scale > MAX_SCALE)
        throw std::runtime_error(fmt::format("the scale must be 1 to {}, not {}", MAX_SCALE, scale));
}

std::vector<u8> rendered_png(const sim::Snapshot& s, const RenderOptions& render_options,
                             const PngOptions& png_options) {
    return encode_png(resized(render_image(s, render_options), png_options));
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

// A screen has few colours: as an indexed image of 4 or 8 bits a pixel it is
// a fraction of the RGB bytes to deflate.
struct Indexed {
    std::vector<png_color> palette;
    std::vector<u8> pixels;  // packed rows
    int depth = 8;
    std::size_t row_bytes = 0;
};

std::optional<u8> palette_index(std::vector<png_color>& palette, Rgb c) {
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].red == c.r && palette[i].green == c.g && palette[i].blue == c.b) return u8(i);
    if (palette.size() == 256) return std::nullopt;
    palette.push_back(png_color{c.r, c.g, c.b});
    return u8(palette.size() - 1);
}

std::optional<Indexed> indexed(const Image& image) {
    Indexed out;
    std::vector<u8> indices(std::size_t{image.width} * image.height);
    Rgb last{};
    u8 last_index = 0;
    bool have_last = false;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        Rgb c{image.rgb[3 * i], image.rgb[3 * i + 1], image.rgb[3 * i + 2]};
        if (!have_last || !(c == last)) {
            auto index = palette_index(out.palette, c);
            if (!index) return std::nullopt;
            last = c;
            last_index = *index;
            have_last = true;
        }
        indices[i] = last_index;
    }
    out.depth = out.palette.size() <= 16 ? 4 : 8;
    out.row_bytes = out.depth == 4 ? (image.width + 1) / 2 : image.width;
    out.pixels.assign(out.row_bytes * image.height, 0);
    for (unsigned y = 0; y < image.height; ++y)
        for (unsigned x = 0; x < image.width; ++x) {
            u8 index = indices[std::size_t{y} * image.width + x];
            u8& byte = out.pixels[y * out.row_bytes + (out.depth == 4 ? x / 2 : x)];
            byte = out.depth == 8 ? index : u8(byte | (x % 2 == 0 ? index << 4 : index));
        }
    return out;
}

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

// No row filter: flat-coloured screens compress best and fastest unfiltered.
bool encode(png_structp png, png_infop info, const Image& image, Encoder& encoder) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &encoder, append, flush_nothing);
    std::optional<Indexed> few_colours = indexed(image);
    if (few_colours) {
        png_set_IHDR(png, info, image.width, image.height, few_colours->depth, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, few_colours->palette.data(), int(few_colours->palette.size()));
    } else {
        png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    for (unsigned y = 0; y < image.height; ++y) {
        const u8* row = few_colours ? &few_colours->pixels[y * few_colours->row_bytes]
                                    : &image.rgb[std::size_t{y} * image.width * 3];
        png_write_row(png, const_cast<png_bytep>(row));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Image resized(const Image& image, const PngOptions& options) {
    check_scale(options.scale);
    const unsigned width = image.width * options.scale;
    const unsigned height = options.aspect ? (width * 3 + 2) / 4 : image.height * options.scale;
    Image out(width, height);
    if (image.width == 0 || image.height == 0) return out;
    for (unsigned y = 0; y < height; ++y) {
        const unsigned source_y = static_cast<unsigned>(std::size_t{y} * image.height / height);
        for (unsigned x = 0; x < width; ++x) out.set(x, y, image.at(x / options.scale, source_y));
    }
    return out;
}

std::vector<u8> encode_png(const Image& image) {
    Encoder encoder;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder, record_error, ignore_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && encode(png, info, image, encoder);
    png_destroy_write_struct(&png, &info);
    if (!written || encoder.out_of_memory)
        throw std::runtime_error(fmt::format("the PNG image cannot be made: {}",
                                             encoder.out_of_memory ? "out of memory" : encoder.message));
    return std::move(encoder.bytes);
}

void render_png(const sim::Snapshot& s, const RenderOptions& render_options, const PngOptions& png_options,
                std::ostream& out) {
    const std::vector<u8> bytes = rendered_png(s, render_options, png_options);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) throw std::runtime_error("the PNG image cannot be written to the output");
}

void render_png(const sim::Snapshot& s, const RenderOptions& render_options, const PngOptions& png_options,
                const std::filesystem::path& path) {
    if (path == "-") return render_png(s, render_options, png_options, std::cout);
    write_file_replacing(path, rendered_png(s, render_options, png_options));
}

}  // namespace render
