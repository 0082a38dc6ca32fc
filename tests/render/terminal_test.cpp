#include "render/terminal.h"

#include <gtest/gtest.h>

#include "snapshots.h"

namespace {

using namespace snapshots;
using render::Image;

Snapshot two_by_two() {
    Snapshot s = text(2, 2, 8, 8);
    s.blink = true;
    put(s, 0, 0, 'A', 0x1F);
    put(s, 0, 1, 'A', 0x1F);
    put(s, 1, 0, 0xC4, 0x9E);
    put(s, 1, 1, 0x01, 0x07);
    return s;
}

TEST(TerminalView, TextScreenByteForByte) {
    EXPECT_EQ(render::terminal_view(two_by_two(), {80, 25}),
              "\x1b[H"
              "\x1b[0;38;2;255;255;255;48;2;0;0;170mAA\r\n"
              "\x1b[0;38;2;255;255;85;48;2;0;0;170;5m\u2500"
              "\x1b[0;38;2;170;170;170;48;2;0;0;0m\u263A"
              "\x1b[0m");
}

TEST(TerminalView, WithoutBlinkBitSevenBrightensTheBackground) {
    Snapshot s = two_by_two();
    s.blink = false;
    EXPECT_NE(render::terminal_view(s, {80, 25}).find("\x1b[0;38;2;255;255;85;48;2;85;85;255m\u2500"),
              std::string::npos);
}

TEST(TerminalView, MdaUnderlineIsUnderlined) {
    Snapshot s = mda_text();
    put(s, 0, 0, 'u', 0x01);
    EXPECT_EQ(render::terminal_view(s, {1, 1}), "\x1b[H\x1b[0;38;2;170;170;170;48;2;0;0;0;4mu\x1b[0m");
}

TEST(TerminalView, CutToTheTerminal) {
    EXPECT_EQ(render::terminal_view(two_by_two(), {1, 1}), "\x1b[H\x1b[0;38;2;255;255;255;48;2;0;0;170mA\x1b[0m");
}

TEST(TerminalView, DarkPictureIsBlankCells) {
    Snapshot s = two_by_two();
    s.visible = false;
    EXPECT_EQ(render::terminal_view(s, {80, 25}), "\x1b[H\x1b[0;38;2;0;0;0;48;2;0;0;0m  \r\n  \x1b[0m");
}

TEST(TerminalView, HalfBlocksTopPixelForegroundBottomBackground) {
    Image image(4, 4);
    image.set(0, 0, rgb(0xFF0000));
    image.set(0, 1, rgb(0x00FF00));
    EXPECT_EQ(render::half_block_view(image, {4, 2}),
              "\x1b[H"
              "\x1b[0;38;2;255;0;0;48;2;0;255;0m\u2580"
              "\x1b[0;38;2;0;0;0;48;2;0;0;0m\u2580\u2580\u2580\r\n"
              "\u2580\u2580\u2580\u2580"
              "\x1b[0m");
}

TEST(TerminalView, HalfBlocksAverageThePixelsTheyCover) {
    Image image(8, 8);
    image.set(0, 0, rgb(0xFFFFFF));
    image.set(2, 2, rgb(0xFF0000));
    image.set(3, 3, rgb(0xFF0000));
    const std::string view = render::half_block_view(image, {4, 2});
    EXPECT_EQ(view.rfind("\x1b[H\x1b[0;38;2;64;64;64;48;2;0;0;0m\u2580\x1b[0;38;2;0;0;0;48;2;128;0;0m\u2580", 0), 0u)
        << view;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// 80 x 25 cells hold a 4:3 picture of 66 x 50 half-block pixels.
TEST(TerminalView, GraphicsFitTheTerminalInFourByThree) {
    Snapshot s = graphics(ScreenKind::cga, 320, 200, 4);
    s.colour_select = 0x30;
    for (u8& b : s.video) b = 0xFF;
    const std::string view = render::terminal_view(s, {80, 25});
    EXPECT_EQ(view.rfind("\x1b[H\x1b[0;38;2;255;255;255;48;2;255;255;255m\u2580\u2580", 0), 0u);
    EXPECT_EQ(count(view, "\u2580"), 66u * 25);
    EXPECT_EQ(count(view, "\r\n"), 24u);
    EXPECT_EQ(count(view, "\x1b["), 3u);
    s.visible = false;
    const std::string dark = render::terminal_view(s, {80, 25});
    EXPECT_EQ(count(dark, " "), 66u * 25);
    EXPECT_EQ(count(dark, "\u2580"), 0u);
}

}  // namespace
