#include "render/png.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <stdexcept>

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

// The bytes of the IDAT chunks of a PNG file.
std::size_t image_data_size(const std::vector<u8>& png) {
    std::size_t total = 0;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
        if (std::equal(png.begin() + at + 4, png.begin() + at + 8, "IDAT")) total += length;
        at += 12 + length;
    }
    return total;
}

// An RGB picture's rows, every one behind the same filter (0 None, 1 Sub, 2
// Up), deflated by zlib at its best.
std::size_t deflated_with_filter(const Image& image, int filter) {
    const std::size_t stride = std::size_t{image.width} * 3;
    std::vector<u8> rows;
    for (unsigned y = 0; y < image.height; ++y) {
        const u8* row = image.rgb.data() + y * stride;
        rows.push_back(static_cast<u8>(filter));
        for (std::size_t x = 0; x < stride; ++x) {
            const u8 before = filter == 1 ? (x >= 3 ? row[x - 3] : 0) : filter == 2 && y ? (row - stride)[x] : 0;
            rows.push_back(static_cast<u8>(row[x] - before));
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<u8> out(size);
    EXPECT_EQ(compress2(out.data(), &size, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION), Z_OK);
    return size;
}

// Ramps of a slope of their own on each row: Sub makes every row one value.
Image ramps_of_each_slope() {
    std::mt19937 random(5);
    Image image(200, 100);
    for (unsigned y = 0; y < image.height; ++y) {
        const unsigned slope = static_cast<unsigned>(random() % 251);
        for (unsigned x = 0; x < image.width; ++x)
            image.set(x, y, {static_cast<u8>(x * slope), static_cast<u8>(x * slope * 3), static_cast<u8>(x * slope + y)});
    }
    return image;
}

// Noise that grows by its column from row to row: Up makes every row the
// same ramp.
Image noise_that_grows_downwards() {
    std::mt19937 random(6);
    std::vector<u8> first(200 * 3);
    for (u8& v : first) v = static_cast<u8>(random());
    Image image(200, 100);
    for (unsigned y = 0; y < image.height; ++y)
        for (unsigned x = 0; x < image.width; ++x)
            image.set(x, y, {static_cast<u8>(first[x * 3] + y * x), static_cast<u8>(first[x * 3 + 1] + y * x),
                             static_cast<u8>(first[x * 3 + 2] + y * x)});
    return image;
}

// Each picture comes out about as small as the best of None, Sub and Up
// makes it, and the pictures are ones where the filters differ by far.
TEST(Png, EachPictureTakesTheFilterThatCompressesItBest) {
    const struct {
        const char* name;
        Image image;
        bool filters_differ;
    } cases[] = {
        {"ramps of each slope", ramps_of_each_slope(), true},
        {"noise that grows downwards", noise_that_grows_downwards(), true},
        {"text", render::render_image(colourful_text()), false},
    };
    for (const auto& c : cases) {
        std::size_t sizes[3];
        for (int filter = 0; filter < 3; ++filter) sizes[filter] = deflated_with_filter(c.image, filter);
        const std::size_t best = *std::min_element(sizes, sizes + 3), worst = *std::max_element(sizes, sizes + 3);
        if (c.filters_differ) {
            ASSERT_GT(worst, best * 3) << c.name;
        }
        EXPECT_LE(image_data_size(render::encode_png(c.image)), best + best / 20 + 16)
            << c.name << ": None " << sizes[0] << ", Sub " << sizes[1] << ", Up " << sizes[2];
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
