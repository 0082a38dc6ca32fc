#include "render/png.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "render/packed_rows.h"
#include "render/png_file.h"
#include "render/text.h"

namespace render {
namespace {

constexpr unsigned MAX_SCALE = 8;

void check_scale(unsigned scale) {
    if (scale < 1 || scale > MAX_SCALE)
        throw std::runtime_error(fmt::format("the scale must be 1 to {}, not {}", MAX_SCALE, scale));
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
    const std::size_t row_bytes = std::size_t{image.width} * 3;
    PngRows rows{image.width, image.height, 8, true, {}, row_bytes, {}, {}};
    rows.scanlines.reserve((row_bytes + 1) * image.height);
    for (unsigned y = 0; y < image.height; ++y) {
        rows.scanlines.push_back(0);
        rows.scanlines.insert(rows.scanlines.end(), image.rgb.begin() + y * row_bytes,
                              image.rgb.begin() + (y + 1) * row_bytes);
    }
    return rows;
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

// Each row repeated as the nearest row of the taller picture.
IndexedImage stretched(const IndexedImage& image, unsigned height) {
    IndexedImage out(image.width, height, image.palette);
    out.cell = {image.cell.width, 0};
    for (unsigned y = 0; y < height; ++y) {
        const std::size_t from = std::size_t{y} * image.height / height;
        std::memcpy(&out.pixels[std::size_t{y} * image.width], &image.pixels[from * image.width], image.width);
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
    // Stretched rows repeat unevenly: the cells' height is then no longer one.
    out.cell = {image.cell.width * options.scale, options.aspect ? 0 : image.cell.height * options.scale};
    return out;
}

std::vector<u8> encode_png(const IndexedImage& image) { return png_file(packed_rows(image)); }

std::vector<u8> encode_png(const Image& image) {
    const std::optional<IndexedImage> few_colours = indexed(image);
    return png_file(few_colours ? packed_rows(*few_colours) : rgb_rows(image));
}

// At their own size, text pictures are painted straight into PNG rows.
std::vector<u8> snapshot_png(const sim::Snapshot& s, const RenderOptions& render_options,
                             const PngOptions& png_options) {
    if (png_options.scale != 1 || png_options.aspect)
        return encode_png(resized(render_indexed(s, render_options), png_options));
    check_snapshot(s);
    if (s.visible && s.kind == sim::ScreenKind::text) return png_file(text_rows(s, render_options));
    return encode_png(render_indexed(s, render_options));
}

std::vector<u8> stored_rows_png(const sim::Snapshot& s, StoredRows rows, const RenderOptions& render_options,
                                const PngOptions& png_options) {
    check_stored_rows(s, rows);
    if (png_options.scale == 1 && !png_options.aspect && s.visible)
        return png_file(text_stored_png_rows(s, rows, render_options));
    const IndexedImage whole = resized(render_stored_rows(s, rows, render_options), {png_options.scale, false});
    if (!png_options.aspect) return encode_png(whole);
    // As much as the snapshot's own rows are stretched to 3:4 of its width.
    const unsigned screen_height = picture_height(s) * png_options.scale;
    const unsigned screen_stretched = (whole.width * 3 + 2) / 4;
    const auto height = static_cast<unsigned>(std::size_t{whole.height} * screen_stretched / screen_height);
    return encode_png(stretched(whole, height));
}

}  // namespace render
