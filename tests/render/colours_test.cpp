#include "render/colours.h"

#include <gtest/gtest.h>

#include "record/bios_colours.h"
#include "snapshots.h"

namespace {

using namespace snapshots;
using render::colour_of;
using render::Rgb;

TEST(DacIntensity, ScalesSixBitsToEightRounded) {
    const std::pair<u8, u8> cases[] = {{0, 0}, {1, 4}, {21, 85}, {32, 130}, {42, 170}, {63, 255}, {0x7F, 255}};
    for (auto [six, eight] : cases) EXPECT_EQ(viewer::dac_intensity(six), eight) << int{six};
}

TEST(VgaColours, PaletteRegisterSelectsTheDacEntry) {
    Snapshot s = vga_text(80, 25, 9, 16);
    s.attribute_palette[5] = 0x2A;
    s.dac[3 * 0x2A] = 63;
    s.dac[3 * 0x2A + 1] = 21;
    s.dac[3 * 0x2A + 2] = 0;
    EXPECT_EQ(colour_of(s, 5), rgb(0xFF5500));
}

TEST(VgaColours, ColourPlaneEnableMasksTheValue) {
    Snapshot s = vga_text(80, 25, 9, 16);
    s.colour_plane_enable = 0x07;
    EXPECT_EQ(colour_of(s, 0x0F), colour_of(s, 0x07));
    EXPECT_NE(colour_of(s, 0x0F), colour_of(s, 0x0E));
}

TEST(VgaColours, PaletteBits54TakeTheColourSelectRegisterAsZero) {
    Snapshot s = vga_text(80, 25, 9, 16);
    s.attribute_palette[1] = 0x3A;
    s.attribute_mode |= 0x80;
    EXPECT_EQ(colour_of(s, 1), (Rgb{viewer::dac_intensity(0x0A), viewer::dac_intensity(63 - 0x0A),
                                    viewer::dac_intensity(0x05)}));
}

struct EgaCase {
    u8 value;
    bool monochrome;
    u32 shown;
};

TEST(EgaColours, PaletteValueIsRgbRGBOrMonochromeVideoAndIntensity) {
    const EgaCase cases[] = {
        {0x00, false, 0x000000}, {0x01, false, 0x0000AA}, {0x07, false, 0xAAAAAA}, {0x14, false, 0xAA5500},
        {0x38, false, 0x555555}, {0x3F, false, 0xFFFFFF}, {0x13, false, 0x00FFAA}, {0x08, true, 0xAAAAAA},
        {0x18, true, 0xFFFFFF},  {0x10, true, 0x000000},  {0x07, true, 0x000000},
    };
    for (const EgaCase& c : cases) {
        Snapshot s = vga_text(80, 25, 8, 14);
        s.dac.clear();
        s.monochrome = c.monochrome;
        s.attribute_palette[3] = c.value;
        EXPECT_EQ(colour_of(s, 3), rgb(c.shown)) << std::hex << int{c.value} << (c.monochrome ? " mono" : "");
    }
}

TEST(CgaColours, AreTheFixedSixteenWithBrown) {
    const u32 expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                              0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    const Snapshot s = text(80, 25, 8, 8);
    for (u8 i = 0; i < 16; ++i) EXPECT_EQ(colour_of(s, i), rgb(expected[i])) << int{i};
}

TEST(CellLook, BlinkBitBlinksOrBrightensTheBackground) {
    Snapshot s = text(80, 25, 8, 8);
    s.blink = true;
    render::CellLook look = render::cell_look(s, 0x9E);
    EXPECT_EQ(look.foreground, rgb(0xFFFF55));
    EXPECT_EQ(look.background, rgb(0x0000AA));
    EXPECT_TRUE(look.blinks);
    s.blink = false;
    look = render::cell_look(s, 0x9E);
    EXPECT_EQ(look.background, rgb(0x5555FF));
    EXPECT_FALSE(look.blinks);
}

struct MonoCase {
    u8 attribute;
    bool blink;
    u32 foreground, background;
    bool underline, blinks;
};

TEST(CellLook, MonochromeAttributesAsTheMdaShowsThem) {
    const MonoCase cases[] = {
        {0x07, true, 0xAAAAAA, 0, false, false},  {0x0F, true, 0xFFFFFF, 0, false, false},
        {0x01, true, 0xAAAAAA, 0, true, false},   {0x09, true, 0xFFFFFF, 0, true, false},
        {0x70, true, 0, 0xAAAAAA, false, false},  {0xF0, false, 0, 0xFFFFFF, false, false},
        {0xF0, true, 0, 0xAAAAAA, false, true},   {0x87, true, 0xAAAAAA, 0, false, true},
        {0x00, true, 0, 0, false, false},         {0x08, true, 0, 0, false, false},
        {0x80, false, 0, 0, false, false},        {0x88, false, 0, 0, false, false},
        {0x17, true, 0xAAAAAA, 0, false, false},
    };
    for (const MonoCase& c : cases) {
        Snapshot s = mda_text();
        s.blink = c.blink;
        const render::CellLook look = render::cell_look(s, c.attribute);
        const render::CellLook expected{rgb(c.foreground), rgb(c.background), c.underline, c.blinks};
        EXPECT_EQ(look, expected) << std::hex << int{c.attribute} << (c.blink ? " blink" : "");
    }
}

TEST(CellLook, EgaAndVgaUnderlineOnlyWithMonochromeEmulation) {
    Snapshot s = vga_text(80, 25, 9, 14);
    EXPECT_FALSE(render::cell_look(s, 0x01).underline);
    s.attribute_mode |= 0x02;
    EXPECT_TRUE(render::cell_look(s, 0x01).underline);
    EXPECT_TRUE(render::cell_look(s, 0x09).underline);
    EXPECT_FALSE(render::cell_look(s, 0x07).underline);
}

}  // namespace

namespace {

// The colour fields' other combinations are normal text; bit 3 brightens a
// reverse character as DOSBox draws it.
TEST(CellLook, MonochromeCombinationsBeyondTheDefinedOnes) {
    const MonoCase cases[] = {
        {0x10, true, 0xAAAAAA, 0, false, false}, {0x60, true, 0xAAAAAA, 0, false, false},
        {0x68, true, 0xFFFFFF, 0, false, false}, {0x78, true, 0xFFFFFF, 0xAAAAAA, false, false},
        {0xF8, false, 0xFFFFFF, 0xFFFFFF, false, false}, {0x71, true, 0xAAAAAA, 0, true, false},
    };
    for (const MonoCase& c : cases) {
        Snapshot s = mda_text();
        s.blink = c.blink;
        const render::CellLook expected{rgb(c.foreground), rgb(c.background), c.underline, c.blinks};
        EXPECT_EQ(render::cell_look(s, c.attribute), expected) << std::hex << int{c.attribute};
    }
}

// An EGA's monitor takes four bits of the palette value in a 200-line
// picture and six in a 350-line one.
TEST(EgaColours, TwoHundredLinesReadBitFourAsIntensity) {
    const std::array<u32, 3> cases[] = {
        {0x13, 0x55FFFF, 0x00FFAA}, {0x06, 0xAA5500, 0xAAAA00}, {0x3E, 0xFFFF55, 0xFFFF55}, {0x08, 0x000000, 0x000055}};
    for (const auto& [value, lines200, lines350] : cases) {
        Snapshot s = vga_text(40, 25, 8, 8);
        s.dac.clear();
        s.attribute_palette[3] = static_cast<u8>(value);
        EXPECT_EQ(colour_of(s, 3), rgb(lines200)) << std::hex << value;
        s.scan_lines = 350;
        EXPECT_EQ(colour_of(s, 3), rgb(lines350)) << std::hex << value;
    }
}

}  // namespace
