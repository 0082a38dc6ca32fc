#include "render/png.h"

#include <gtest/gtest.h>
#include <png.h>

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
