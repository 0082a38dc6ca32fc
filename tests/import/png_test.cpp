#include "import/png_image.h"

#include <gmock/gmock.h>

#include "import/to_screen.h"
#include "fixtures.h"
#include "support/png_bytes.h"

namespace {

// Graphics art as make stores it.
writer::StoredScreen stored(const import::GraphicsArt& art) {
    const import::Piece piece{art};
    return import::stored_screen(piece, import::decide_display(piece));
}


using fixtures::error_of;

struct Picture {
    unsigned width, height;
    std::vector<u32> rgb;  // 0xRRGGBB, row by row
    std::size_t transparent = SIZE_MAX;

    Picture(unsigned w, unsigned h, u32 fill = 0) : width(w), height(h), rgb(std::size_t{w} * h, fill) {}
    Picture& set(unsigned x, unsigned y, u32 colour) { rgb[std::size_t{y} * width + x] = colour; return *this; }

    std::vector<u8> png() const { return testing_support::png_bytes(width, height, rgb, transparent); }
};

struct CgaCase {
    const char* name;
    u32 background;
    std::array<u32, 3> foreground;
    u8 colour_select;
};

void PrintTo(const CgaCase& c, std::ostream* out) { *out << c.name; }

class CgaFourColours : public testing::TestWithParam<CgaCase> {};

TEST_P(CgaFourColours, FindsThePaletteIntensityAndBackground) {
    const CgaCase& c = GetParam();
    Picture picture(320, 200, c.background);
    picture.set(1, 0, c.foreground[0]).set(2, 0, c.foreground[1]).set(3, 0, c.foreground[2]);
    picture.set(4, 199, c.foreground[2]);
    const import::GraphicsArt art = import::read_png(picture.png());
    EXPECT_EQ(art.kind, import::GraphicsKind::cga_320x200);
    EXPECT_EQ(art.colour_select, c.colour_select);
    const writer::StoredScreen screen = stored(art);
    EXPECT_EQ(screen.rows_data[0], 0b00'01'10'11);
    EXPECT_EQ(screen.rows_data[80 * 199 + 1], 0b11'00'00'00);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, CgaFourColours,
    testing::Values(CgaCase{"palette0_low", 0x000000, {0x00AA00, 0xAA0000, 0xAA5500}, 0x00},
                    CgaCase{"palette0_high", 0x000000, {0x55FF55, 0xFF5555, 0xFFFF55}, 0x10},
                    CgaCase{"palette1_low_on_blue", 0x0000AA, {0x00AAAA, 0xAA00AA, 0xAAAAAA}, 0x21},
                    CgaCase{"palette1_high_on_light_red", 0xFF5555, {0x55FFFF, 0xFF55FF, 0xFFFFFF}, 0x3C}),
    [](const auto& info) { return info.param.name; });

TEST(CgaFourColours, FewColoursTakeTheBiosDefault) {
    const import::GraphicsArt art = import::read_png(Picture(320, 200).set(5, 5, 0xFFFFFF).png());
    EXPECT_EQ(art.colour_select, 0x30);
    EXPECT_EQ(art.pixels[5 * 320 + 5], 3);
}

TEST(CgaFourColours, ScreenFields) {
    const writer::StoredScreen screen = stored(import::read_png(Picture(320, 200).png()));
    EXPECT_EQ(screen.screen_type, viewer::SCREEN_CGA);
    EXPECT_EQ(screen.screen_mode, 4);
    EXPECT_EQ(screen.columns, 40);
    EXPECT_EQ(screen.rows, 200);
    EXPECT_EQ(screen.row_bytes, 80);
    EXPECT_TRUE(screen.is_colour);
    EXPECT_EQ(screen.rows_data.size(), 16000u);
    EXPECT_FALSE(screen.block);
}

TEST(CgaFourColours, NamesTheFirstPixelThatFitsNoPalette) {
    Picture picture(320, 200);
    picture.set(5, 1, 0x55FF55).set(7, 1, 0xFF55FF).set(9, 1, 0x123456);
    EXPECT_EQ(error_of([&] { import::read_png(picture.png()); }),
              "pixel (7, 1) is #FF55FF: no CGA 320 x 200 palette has it with the colours before it");
    EXPECT_EQ(error_of([] { import::read_png(Picture(320, 200).set(3, 2, 0x123456).png()); }),
              "pixel (3, 2) is #123456, which is none of the 16 CGA colours");
}

TEST(TwoColours, Cga640AndHercules) {
    struct Case {
        unsigned width, height;
        u8 type, mode;
        u16 columns, row_bytes;
        bool colour;
    };
    for (const Case& c : {Case{640, 200, viewer::SCREEN_CGA, 6, 80, 80, true},
                          Case{720, 348, viewer::SCREEN_HERCULES, 7, 90, 90, false}}) {
        Picture picture(c.width, c.height);
        picture.set(0, 0, 0xFFFFFF).set(9, 0, 0xFFFFFF).set(c.width - 1, c.height - 1, 0xFFFFFF);
        const writer::StoredScreen screen = stored(import::read_png(picture.png()));
        EXPECT_EQ(screen.screen_type, c.type);
        EXPECT_EQ(screen.screen_mode, c.mode);
        EXPECT_EQ(screen.columns, c.columns);
        EXPECT_EQ(screen.rows, c.height);
        EXPECT_EQ(screen.row_bytes, c.row_bytes);
        EXPECT_EQ(screen.is_colour, c.colour);
        ASSERT_EQ(screen.rows_data.size(), std::size_t{c.row_bytes} * c.height);
        EXPECT_EQ(screen.rows_data[0], 0x80);
        EXPECT_EQ(screen.rows_data[1], 0x40);
        EXPECT_EQ(screen.rows_data.back(), 0x01);
    }
}

TEST(TwoColours, RefuseOtherColours) {
    EXPECT_EQ(error_of([] { import::read_png(Picture(640, 200).set(2, 3, 0xAAAAAA).png()); }),
              "pixel (2, 3) is #AAAAAA; CGA 640 x 200 shows only black and white");
    EXPECT_EQ(error_of([] { import::read_png(Picture(720, 348, 0x0000AA).png()); }),
              "pixel (0, 0) is #0000AA; Hercules 720 x 348 shows only black and white");
}

TEST(Png, RefusesOtherSizesTransparencyAndDamage) {
    EXPECT_EQ(error_of([] { import::read_png(Picture(320, 201).png()); }),
              "the image is 320 x 201; graphics screens are 320 x 200 or 640 x 200 (CGA) and 720 x 348 (Hercules)");
    Picture see_through(640, 200);
    see_through.transparent = 641;
    EXPECT_EQ(error_of([&] { import::read_png(see_through.png()); }), "pixel (1, 1) is not opaque");
    std::vector<u8> cut = Picture(320, 200).png();
    cut.resize(cut.size() / 2);
    EXPECT_THAT(error_of([&] { import::read_png(cut); }), testing::StartsWith("the PNG image cannot be read: "));
    EXPECT_THAT(error_of([] { import::read_png(fixtures::bytes("\x89PNG\r\n\x1a\n")); }),
                testing::StartsWith("the PNG image cannot be read: "));
}

}  // namespace
