#include "render/colours.h"
#include "render/render.h"
#include "render/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "snapshots.h"

namespace {

using namespace snapshots;
using render::Image;
using render::Rgb;

Rgb dac_rgb(const Snapshot& s, u8 entry) {
    auto eight = [](u8 v) { return static_cast<u8>(std::lround(v * 255.0 / 63.0)); };
    return {eight(s.dac[3 * entry]), eight(s.dac[3 * entry + 1]), eight(s.dac[3 * entry + 2])};
}

// A font of four 4-line characters, drawn independently of the renderer:
// each pixel from the glyph's bit, 9th dot by the line-graphics rule.
TEST(TextRender, MatchesAPictureDrawnFromTheFontAndPalette) {
    const std::map<u8, std::array<u8, 4>> font = {
        {0x41, {0x81, 0x42, 0x24, 0x18}}, {0xC4, {0x00, 0xFF, 0x01, 0x00}},
        {0xB3, {0x01, 0x01, 0x01, 0x01}}, {0xDF, {0xFF, 0xFF, 0x00, 0x00}},
        {0xE0, {0x03, 0x01, 0x03, 0x01}},
    };
    Snapshot s = vga_text(3, 2, 9, 4);
    for (const auto& [c, lines] : font) glyph(s.font_block0, c, {lines[0], lines[1], lines[2], lines[3]});
    s.attribute_palette = {0x00, 0x05, 0x0A, 0x0F, 0x14, 0x19, 0x1E, 0x23,
                           0x28, 0x2D, 0x32, 0x37, 0x3C, 0x3F, 0x01, 0x02};
    const u8 cells[2][3][2] = {{{0x41, 0x1E}, {0xC4, 0x4F}, {0xB3, 0xA2}}, {{0xDF, 0x70}, {0xE0, 0x07}, {0, 0}}};
    for (unsigned r = 0; r < 2; ++r)
        for (unsigned c = 0; c < 3; ++c) put(s, r, c, cells[r][c][0], cells[r][c][1]);

    const Image image = render::render_image(s);
    ASSERT_EQ(image.width, 27u);
    ASSERT_EQ(image.height, 8u);
    for (unsigned y = 0; y < 8; ++y) {
        for (unsigned x = 0; x < 27; ++x) {
            const u8 character = cells[y / 4][x / 9][0], attribute = cells[y / 4][x / 9][1];
            const u8 line = font.count(character) ? font.at(character)[y % 4] : 0;
            const unsigned dot = x % 9;
            const bool ninth_repeats = character >= 0xC0 && character <= 0xDF;
            const bool on = dot < 8 ? (line >> (7 - dot)) & 1 : ninth_repeats && (line & 1);
            const u8 index = on ? attribute & 0x0F : attribute >> 4;
            EXPECT_EQ(image.at(x, y), dac_rgb(s, s.attribute_palette[index])) << x << ", " << y;
        }
    }
}

struct NinthDotCase {
    const char* name;
    u8 character;
    bool mda, line_graphics;
    bool ninth_on;
};

TEST(TextRender, NinthDotRepeatsTheEighthOnlyForLineGraphics) {
    const NinthDotCase cases[] = {
        {"C0h", 0xC0, false, true, true},          {"DFh", 0xDF, false, true, true},
        {"BFh", 0xBF, false, true, false},         {"E0h", 0xE0, false, true, false},
        {"C4h, LGE off", 0xC4, false, false, false}, {"MDA C4h", 0xC4, true, false, true},
        {"MDA B3h", 0xB3, true, false, false},
    };
    std::vector<u8> rom(256 * 14, 0x01);
    for (const NinthDotCase& c : cases) {
        Snapshot s = c.mda ? mda_text() : vga_text(80, 25, 9, 14);
        if (!c.mda) {
            s.attribute_mode = c.line_graphics ? 0x0C : 0x08;
            for (unsigned i = 0; i < 14; ++i) s.font_block0[c.character * 32 + i] = 0x01;
        }
        put(s, 0, 0, c.character, 0x07);
        const Image image = render::render_image(s, {.rom_font = rom});
        EXPECT_EQ(image.at(7, 0), render::cell_look(s, 0x07).foreground) << c.name;
        EXPECT_EQ(image.at(8, 5) == image.at(7, 5), c.ninth_on) << c.name;
    }
}

TEST(TextRender, EightDotCellsHaveNoNinthDot) {
    Snapshot s = vga_text(2, 1, 8, 8);
    glyph(s.font_block0, 0xC4, {0xFF});
    put(s, 0, 0, 0xC4, 0x0F);
    const Image image = render::render_image(s);
    EXPECT_EQ(image.width, 16u);
    EXPECT_EQ(image.at(8, 0), dac_rgb(s, 0));
}

TEST(FontBlock, FollowsTheMapLayoutOfCharacterMapSelect) {
    struct Case { u8 select, attribute, block; };
    const Case cases[] = {{0x04, 0x08, 1}, {0x04, 0x07, 0}, {0x01, 0x07, 1}, {0x01, 0x08, 0}, {0x20, 0x08, 4},
                          {0x10, 0x00, 4}, {0x0C, 0x0F, 3}, {0x03, 0x70, 3}, {0x3F, 0x08, 7}, {0x3F, 0x00, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(render::font_block_of(c.select, c.attribute), c.block) << std::hex << int{c.select} << " "
                                                                       << int{c.attribute};
}

// Attribute bit 3 picks the second font; the colour plane enable 07h keeps
// it from brightening the text.
TEST(TextRender, FiveHundredTwelveCharactersFromTwoBlocks) {
    Snapshot s = vga_text(2, 1, 8, 2);
    s.char_map_select = 0x04;
    s.colour_plane_enable = 0x07;
    glyph(s.font_block0, 'X', {0xF0, 0xF0});
    glyph(s.font_block1, 'X', {0x0F, 0x0F});
    put(s, 0, 0, 'X', 0x07);
    put(s, 0, 1, 'X', 0x0F);
    const Image image = render::render_image(s);
    const Rgb text = dac_rgb(s, 7), background = dac_rgb(s, 0);
    EXPECT_EQ(image.at(0, 0), text);
    EXPECT_EQ(image.at(4, 0), background);
    EXPECT_EQ(image.at(8, 1), background);
    EXPECT_EQ(image.at(12, 1), text);
}

TEST(TextRender, BlocksOutsideTheSnapshotAreDrawnFromBlockZero) {
    Snapshot s = vga_text(1, 1, 8, 1);
    s.char_map_select = 0x08;  // map A: block 2
    glyph(s.font_block0, 'X', {0x80});
    glyph(s.font_block1, 'X', {0x01});
    put(s, 0, 0, 'X', 0x0F);
    const Image image = render::render_image(s);
    EXPECT_EQ(image.at(0, 0), dac_rgb(s, 15));
    EXPECT_EQ(image.at(7, 0), dac_rgb(s, 0));
}

TEST(TextRender, BlinkBitIsBlinkOrBrightBackground) {
    const std::vector<u8> rom(256 * 8, 0x0F);
    Snapshot s = text(1, 1, 8, 8);
    put(s, 0, 0, 'A', 0x9E);
    for (bool blink : {true, false}) {
        s.blink = blink;
        const Image image = render::render_image(s, {.rom_font = rom});
        EXPECT_EQ(image.at(0, 3), rgb(blink ? 0x0000AA : 0x5555FF)) << blink;
        EXPECT_EQ(image.at(7, 3), rgb(0xFFFF55)) << blink;
    }
}

TEST(TextRender, MdaUnderlineIsTheLastScanLineAcrossNineDots) {
    const std::vector<u8> rom(256 * 14, 0x00);
    Snapshot s = mda_text();
    put(s, 0, 0, 'A', 0x09);
    put(s, 0, 1, 'A', 0x0F);
    const Image image = render::render_image(s, {.rom_font = rom});
    for (unsigned x = 0; x < 9; ++x) EXPECT_EQ(image.at(x, 13), rgb(0xFFFFFF)) << x;
    EXPECT_EQ(image.at(4, 12), rgb(0));
    EXPECT_EQ(image.at(13, 13), rgb(0));
}

TEST(TextRender, StartsAtTheDisplayStartAndWrapsInVideoMemory) {
    const std::vector<u8> rom(256 * 8, 0xFF);
    Snapshot s = text(2, 1, 8, 8);
    s.video[0x7FFF] = 0x01;
    s.video[0x0001] = 0x02;
    s.display_start = 0x7FFE;
    const Image image = render::render_image(s, {.rom_font = rom});
    EXPECT_EQ(image.at(0, 0), rgb(0x0000AA));
    EXPECT_EQ(image.at(8, 0), rgb(0x00AA00));
}

TEST(TextRender, CursorOnlyWhenAskedAndShown) {
    const std::vector<u8> rom(256 * 8, 0x00);
    Snapshot s = text(2, 1, 8, 8);
    put(s, 0, 1, ' ', 0x0E);
    s.cursor = {.row = 0, .column = 1, .shape = 0x0607, .shown = true};
    EXPECT_EQ(render::render_image(s, {.rom_font = rom}).at(8, 6), rgb(0));
    const Image drawn = render::render_image(s, {.rom_font = rom, .cursor = true});
    EXPECT_EQ(drawn.at(8, 5), rgb(0));
    EXPECT_EQ(drawn.at(15, 6), rgb(0xFFFF55));
    EXPECT_EQ(drawn.at(15, 7), rgb(0xFFFF55));
    EXPECT_EQ(drawn.at(0, 7), rgb(0));
    s.cursor.shown = false;
    EXPECT_EQ(render::render_image(s, {.rom_font = rom, .cursor = true}).at(8, 6), rgb(0));
}

TEST(TextRender, DarkPictureIsBlack) {
    Snapshot s = vga_text(2, 1, 9, 16);
    s.visible = false;
    for (u8& b : s.video) b = 0xFF;
    for (u8& b : s.font_block0) b = 0xFF;
    const Image image = render::render_image(s);
    EXPECT_EQ(image.width, 18u);
    EXPECT_EQ(image.height, 16u);
    EXPECT_EQ(image.rgb, std::vector<u8>(18 * 16 * 3, 0));
}

std::string refusal(const Snapshot& s, const render::RenderOptions& options = {}) {
    try {
        render::render_image(s, options);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(rendered)";
}

TEST(TextRender, RefusesWhatItCannotDraw) {
    const std::vector<u8> short_font(256 * 14 - 1);
    EXPECT_EQ(refusal(mda_text(), {.rom_font = short_font}), "no ROM font of 14 scan lines to render the text with");
    EXPECT_EQ(refusal(text(200, 100, 8, 8)), "a text screen of 200 x 100 cells of 8 x 8 dots cannot be rendered");
    EXPECT_EQ(refusal(text(80, 25, 7, 8)), "a text screen of 80 x 25 cells of 7 x 8 dots cannot be rendered");
    EXPECT_EQ(refusal(text(80, 25, 8, 33)), "a text screen of 80 x 25 cells of 8 x 33 dots cannot be rendered");
    Snapshot small_video = text(80, 25, 8, 8);
    small_video.video.resize(4096);
    EXPECT_EQ(refusal(small_video),
              "a snapshot with 4096 bytes of video memory cannot be rendered; it must hold 32768");
    Snapshot small_font = vga_text(80, 25, 9, 16);
    small_font.font_block1.resize(100);
    EXPECT_EQ(refusal(small_font), "font blocks of 8192 and 100 bytes cannot be rendered; each must be 8192");
    Snapshot planar = graphics(ScreenKind::graphics, 640, 480, 0x12);
    EXPECT_EQ(refusal(planar), "EGA/VGA graphics (mode 12h) cannot be rendered");
}

}  // namespace

// 43 rows of 8 lines leave 6 of the EGA's 350: the CRTC goes on into the next
// row of memory there, and the picture has all 350.
TEST(TextRender, ScanLinesBelowTheLastRowShowTheNextRowCutOff) {
    Snapshot s = vga_text(2, 43, 8, 8);
    s.scan_lines = 350;
    glyph(s.font_block0, 0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    put(s, 42, 0, 0xDB, 0x0F);
    put(s, 43, 1, 0xDB, 0x0F);
    const Image image = render::render_image(s);
    ASSERT_EQ(image.height, 350u);
    const Rgb white = dac_rgb(s, 0x0F), black = dac_rgb(s, 0);
    EXPECT_EQ(image.at(0, 343), white);
    EXPECT_EQ(image.at(0, 344), black);
    EXPECT_EQ(image.at(8, 344), white);
    EXPECT_EQ(image.at(8, 349), white);
}
