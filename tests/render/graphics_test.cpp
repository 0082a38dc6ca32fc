#include "render/graphics.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "snapshots.h"

namespace {

using namespace snapshots;
using render::Image;

struct CgaCase {
    const char* name;
    u8 mode, colour_select;
    std::array<u32, 4> colours;
};

TEST(CgaRender, FourColoursFromPaletteIntensityAndBackground) {
    const CgaCase cases[] = {
        {"palette 0", 4, 0x00, {0x000000, 0x00AA00, 0xAA0000, 0xAA5500}},
        {"palette 0 bright", 4, 0x10, {0x000000, 0x55FF55, 0xFF5555, 0xFFFF55}},
        {"palette 1 bright, blue", 4, 0x31, {0x0000AA, 0x55FFFF, 0xFF55FF, 0xFFFFFF}},
        {"palette 1, bright white", 4, 0x2F, {0xFFFFFF, 0x00AAAA, 0xAA00AA, 0xAAAAAA}},
        {"mode 5", 5, 0x20, {0x000000, 0x00AAAA, 0xAA0000, 0xAAAAAA}},
        {"mode 5 bright", 5, 0x10, {0x000000, 0x55FFFF, 0xFF5555, 0xFFFFFF}},
    };
    for (const CgaCase& c : cases) {
        Snapshot s = graphics(ScreenKind::cga, 320, 200, c.mode);
        s.colour_select = c.colour_select;
        s.video[0] = 0b00'01'10'11;
        s.video[0x2000] = 0b11'00'00'00;
        s.video[80 + 79] = 0b00'00'00'10;
        const Image image = render::render_image(s);
        ASSERT_EQ(image.width, 320u);
        ASSERT_EQ(image.height, 200u);
        for (unsigned x = 0; x < 4; ++x) EXPECT_EQ(image.at(x, 0), rgb(c.colours[x])) << c.name << " x " << x;
        EXPECT_EQ(image.at(0, 1), rgb(c.colours[3])) << c.name;
        EXPECT_EQ(image.at(1, 1), rgb(c.colours[0])) << c.name;
        EXPECT_EQ(image.at(319, 2), rgb(c.colours[2])) << c.name;
    }
}

TEST(CgaRender, TwoColoursForegroundFromColourSelect) {
    Snapshot s = graphics(ScreenKind::cga, 640, 200, 6);
    s.colour_select = 0x3E;
    s.video[0] = 0x80;
    s.video[0x2000 + 79] = 0x01;
    const Image image = render::render_image(s);
    ASSERT_EQ(image.width, 640u);
    EXPECT_EQ(image.at(0, 0), rgb(0xFFFF55));
    EXPECT_EQ(image.at(1, 0), rgb(0x000000));
    EXPECT_EQ(image.at(639, 1), rgb(0xFFFF55));
    EXPECT_EQ(image.at(639, 0), rgb(0x000000));
}

// In 200-line modes the EGA's monitor reads bit 4 of a palette value as
// intensity: 13h, 15h and 17h are bright cyan, magenta and white.
TEST(CgaRender, OnEgaThePaletteRegistersGiveTheColours) {
    Snapshot s = graphics(ScreenKind::cga, 320, 200, 4);
    s.font_block0.assign(Snapshot::FONT_BLOCK_BYTES, 0);
    s.font_block1.assign(Snapshot::FONT_BLOCK_BYTES, 0);
    s.attribute_palette = {0x01, 0x13, 0x15, 0x17};
    s.colour_plane_enable = 0x03;
    s.colour_select = 0x00;
    s.video[0] = 0b00'01'10'11;
    const Image image = render::render_image(s);
    EXPECT_EQ(image.at(0, 0), rgb(0x0000AA));
    EXPECT_EQ(image.at(1, 0), rgb(0x55FFFF));
    EXPECT_EQ(image.at(2, 0), rgb(0xFF55FF));
    EXPECT_EQ(image.at(3, 0), rgb(0xFFFFFF));
}

TEST(CgaRender, LinesStartAtTheDisplayStartInEachBank) {
    Snapshot s = graphics(ScreenKind::cga, 640, 200, 6);
    s.colour_select = 0x0F;
    s.display_start = 0x1FB0;  // line 1 of bank 0 wraps to its start
    s.video[0x1FB0] = 0x80;
    s.video[0x3FB0] = 0x40;
    s.video[0x0000] = 0x20;
    const Image image = render::render_image(s);
    EXPECT_EQ(image.at(0, 0), rgb(0xFFFFFF));
    EXPECT_EQ(image.at(1, 1), rgb(0xFFFFFF));
    EXPECT_EQ(image.at(2, 2), rgb(0xFFFFFF));
}

TEST(HerculesRender, FourBanksOfNinetyBytesALine) {
    Snapshot s = graphics(ScreenKind::hercules, 720, 348, 7);
    s.video[0] = 0x80;
    s.video[0x2000 + 1] = 0x01;
    s.video[0x6000] = 0x40;
    s.video[90 + 89] = 0x01;
    s.video[0x6000 + 86 * 90 + 89] = 0x01;
    const Image image = render::render_image(s);
    ASSERT_EQ(image.width, 720u);
    ASSERT_EQ(image.height, 348u);
    EXPECT_EQ(image.at(0, 0), rgb(0xAAAAAA));
    EXPECT_EQ(image.at(1, 0), rgb(0x000000));
    EXPECT_EQ(image.at(15, 1), rgb(0xAAAAAA));
    EXPECT_EQ(image.at(1, 3), rgb(0xAAAAAA));
    EXPECT_EQ(image.at(719, 4), rgb(0xAAAAAA));
    EXPECT_EQ(image.at(719, 347), rgb(0xAAAAAA));
    EXPECT_EQ(image.at(719, 346), rgb(0x000000));
}

TEST(GraphicsRender, DarkPictureIsBlack) {
    Snapshot s = graphics(ScreenKind::cga, 320, 200, 4);
    s.visible = false;
    s.colour_select = 0x3F;
    for (u8& b : s.video) b = 0xFF;
    EXPECT_EQ(render::render_image(s).rgb, std::vector<u8>(320 * 200 * 3, 0));
}

TEST(GraphicsRender, RefusesImpossibleGeometry) {
    auto refusal = [](const Snapshot& s) -> std::string {
        try {
            render::render_image(s);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "(rendered)";
    };
    EXPECT_EQ(refusal(graphics(ScreenKind::cga, 300, 200, 4)),
              "a CGA graphics screen of 300 x 200 pixels cannot be rendered");
    EXPECT_EQ(refusal(graphics(ScreenKind::hercules, 720, 0, 7)),
              "a Hercules graphics screen of 720 x 0 pixels cannot be rendered");
    EXPECT_EQ(refusal(graphics(ScreenKind::hercules, 4096, 348, 7)),
              "a Hercules graphics screen of 4096 x 348 pixels cannot be rendered");
}

}  // namespace
