#include "render/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <stdexcept>

#include "render/packed_rows.h"
#include "snapshots.h"

namespace {

using namespace snapshots;
using render::Image;

Image decode(const std::vector<u8>& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) << png.message;
    png.format = PNG_FORMAT_RGB;
    Image image(png.width, png.height);
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) << png.message;
    return image;
}

// The image data of a PNG file inflated by zlib: its scan lines.
std::vector<u8> inflated_image_data(const std::vector<u8>& png, std::size_t size) {
    std::vector<u8> data;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == "IDAT")
            data.insert(data.end(), png.begin() + long(at) + 8, png.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    std::vector<u8> out(size + 1);
    uLongf out_size = out.size();
    EXPECT_EQ(uncompress(out.data(), &out_size, data.data(), data.size()), Z_OK);
    out.resize(out_size);
    return out;
}

// Both readers give back the picture: libpng its pixels, zlib its rows.
void expect_png_of(const std::vector<u8>& png, const render::IndexedImage& picture, const std::string& what) {
    EXPECT_EQ(decode(png).rgb, picture.rgb().rgb) << what;
    const render::PngRows rows = render::packed_rows(picture);
    EXPECT_EQ(inflated_image_data(png, rows.scanlines.size()), rows.scanlines) << what;
}

// A busy screen: every character in every attribute, a font of varied rows.
Snapshot busy_text(unsigned columns, unsigned rows, u8 char_width, u8 char_height) {
    Snapshot s = vga_text(columns, rows, char_width, char_height);
    for (unsigned c = 0; c < 256; ++c)
        for (unsigned line = 0; line < 32; ++line)
            s.font_block0[c * 32 + line] = static_cast<u8>(c * (line + 3) ^ line << 4);
    for (unsigned i = 0; i < columns * rows; ++i)
        put(s, i / columns, i % columns, static_cast<u8>(i * 7), static_cast<u8>(i / 3));
    return s;
}

Snapshot colourful_text() {
    Snapshot s = vga_text(4, 2, 9, 16);
    for (unsigned c = 0; c < 256; ++c) glyph(s.font_block0, static_cast<u8>(c), {static_cast<u8>(c), 0x55, 0xAA});
    for (unsigned i = 0; i < 8; ++i) put(s, i / 4, i % 4, static_cast<u8>(0x30 + i), static_cast<u8>(0x1F * (i + 1)));
    return s;
}

TEST(Png, RoundTripsThePicture) {
    const Snapshot s = colourful_text();
    const Image image = render::render_image(s);
    const Image back = decode(render::encode_png(image));
    EXPECT_EQ(back.width, 36u);
    EXPECT_EQ(back.height, 32u);
    EXPECT_EQ(back.rgb, image.rgb);
}

TEST(Png, SnapshotPictureIsTheRenderingAtItsSize) {
    const Snapshot s = colourful_text();
    EXPECT_EQ(decode(render::snapshot_png(s, {})).rgb, render::render_image(s).rgb);
    const Image big = decode(render::snapshot_png(s, {}, {.scale = 2, .aspect = true}));
    EXPECT_EQ(big.width, 72u);
    EXPECT_EQ(big.height, 54u);
    EXPECT_EQ(big.rgb, render::resized(render::render_image(s), {.scale = 2, .aspect = true}).rgb);
}

TEST(Png, TextPicturesDecodePixelForPixel) {
    Snapshot cursor = busy_text(80, 25, 9, 16);
    cursor.cursor = {3, 5, 0x0E0F, true};
    Snapshot cut = busy_text(40, 12, 8, 14);
    cut.scan_lines = 12 * 14 + 9;  // a row cut off below the last whole one
    Snapshot wrapped = busy_text(80, 25, 9, 16);
    wrapped.display_start = 0x7F00;
    Snapshot few_colours = vga_text(80, 25, 9, 16);
    for (unsigned i = 0; i < 80 * 25; ++i) put(few_colours, i / 80, i % 80, 0xDB, i % 3 ? 0x01 : 0x10);
    Snapshot mono = mda_text();
    for (unsigned i = 0; i < 80 * 25; ++i) put(mono, i / 80, i % 80, static_cast<u8>(i), static_cast<u8>(i * 13));
    struct Case {
        const char* what;
        Snapshot s;
        render::RenderOptions options;
    };
    const std::vector<u8> rom(256 * 14, 0x5A);
    const Case cases[] = {
        {"80 x 25, cursor", cursor, {.rom_font = {}, .cursor = true}},
        {"8-dot cells, a row cut off", cut, {}},
        {"wrapping in video memory", wrapped, {}},
        {"two colours, one bit a pixel", few_colours, {}},
        {"monochrome with underline", mono, {.rom_font = rom}},
        {"one column", busy_text(1, 25, 9, 16), {}},
    };
    for (const Case& c : cases)
        expect_png_of(render::snapshot_png(c.s, c.options), render::render_indexed(c.s, c.options), c.what);
}

// Rows of a piece taller than video memory holds, drawn in a screen's look.
TEST(Png, StoredRowsDecodePixelForPixelAndMatchTheScreen) {
    const Snapshot look = busy_text(80, 25, 9, 16);
    std::vector<u8> cells(80 * 2 * 600);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<u8>(i * 31 / 7);
    const render::StoredRows piece{cells, 600};
    const render::IndexedImage whole = render::render_stored_rows(look, piece);
    ASSERT_EQ(whole.height, 600u * 16);
    expect_png_of(render::stored_rows_png(look, piece, {}), whole, "600 rows");
    // The first rows as the screen would show them from video memory.
    Snapshot screen = look;
    for (unsigned row = 0; row < 25; ++row)
        for (unsigned column = 0; column < 80; ++column)
            put(screen, row, column, cells[row * 160 + column], cells[row * 160 + 80 + column]);
    const render::IndexedImage first = render::render_indexed(screen);
    EXPECT_TRUE(std::equal(first.pixels.begin(), first.pixels.end(), whole.pixels.begin(),
                           [&](u8 a, u8 b) { return first.palette[a] == whole.palette[b]; }));
}

TEST(Png, StoredRowsTooFewForTheirCountAreRefused) {
    const std::vector<u8> cells(80 * 2 * 3);
    try {
        render::render_stored_rows(busy_text(80, 25, 9, 16), {cells, 4});
        FAIL() << "rendered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "4 stored rows of 480 bytes cannot be rendered as rows of 80 cells");
    }
}

TEST(Png, EncoderErrorsAreReported) {
    try {
        render::encode_png(Image(0, 1));
        FAIL() << "encoded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the PNG image cannot be made: Invalid IHDR data");
    }
}

TEST(Png, ScaleRepeatsEachPixel) {
    Image image(2, 1);
    image.set(1, 0, rgb(0x123456));
    const Image big = render::resized(image, {.scale = 3});
    ASSERT_EQ(big.width, 6u);
    ASSERT_EQ(big.height, 3u);
    EXPECT_EQ(big.at(2, 2), rgb(0));
    EXPECT_EQ(big.at(3, 0), rgb(0x123456));
    EXPECT_EQ(big.at(5, 2), rgb(0x123456));
}

TEST(Png, AspectMakesFourByThreeByRepeatingRows) {
    struct Case { unsigned width, height, scale, out_height; };
    const Case cases[] = {{640, 200, 1, 480}, {720, 348, 1, 540}, {320, 200, 2, 480}, {720, 400, 1, 540}};
    for (const Case& c : cases) {
        Image image(c.width, c.height);
        for (unsigned y = 0; y < c.height; ++y) image.set(0, y, {static_cast<u8>(y), static_cast<u8>(y >> 8), 0});
        const Image out = render::resized(image, {.scale = c.scale, .aspect = true});
        EXPECT_EQ(out.width, c.width * c.scale);
        ASSERT_EQ(out.height, c.out_height) << c.width << " x " << c.height;
        for (unsigned y = 0; y < out.height; ++y) {
            const unsigned source = y * c.height / c.out_height;
            ASSERT_EQ(out.at(0, y), (render::Rgb{static_cast<u8>(source), static_cast<u8>(source >> 8), 0})) << y;
        }
    }
}

TEST(Png, ScaleOutOfRangeIsRefused) {
    for (unsigned scale : {0u, 9u}) {
        try {
            render::resized(Image(1, 1), {.scale = scale});
            FAIL() << scale;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "the scale must be 1 to 8, not " + std::to_string(scale));
        }
    }
}

}  // namespace
