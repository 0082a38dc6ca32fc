// vitrine render against ansilove on the same ANSI art. ansilove draws the
// art's 16 colours with the same values as the VGA's own DAC (AAh, 55h,
// FFh), and with -b 9 its ninth column is background except that C0h-DFh
// repeat their eighth dot, as the VGA's line-graphics mode does; with -b 8
// it has no ninth column. Its font is not the VGA ROM's in every glyph, so
// the colours are compared cell by cell, and the pixels once vitrine is
// given ansilove's own glyphs.
//
// The art keeps to what both read alike: SGR 0, 1, 5, 30-37, 40-47, no tab
// (ansilove moves 8 columns, not to the next stop), no BEL or BS (ansilove
// draws them as characters). ansilove without -i draws blinking cells with
// their dark background, as a screen file shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "pictures.h"

namespace {

using namespace cli_test;
using namespace render_cli_test;

constexpr unsigned COLUMNS = 80, ROWS = 25, CELL_HEIGHT = 16;

class Ansilove : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0)
            << "ansilove is not installed: scripts/setup installs it";
    }

    void ansilove(const std::string& arguments) const {
        const std::string command = "ansilove -q " + arguments + " >" + path("ansilove.out") + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command << ": " << slurp(path("ansilove.out"));
    }

    // Full rows in every colour, then short rows ended by CR LF, a cursor
    // move forward and one to a position.
    std::string art() const {
        Numbers numbers;
        std::vector<u8> bytes = coloured_rows(ROWS - 4, numbers);
        append_text(bytes, pen(14, 1, false) + "a short line\r\n" + pen(2, 0, true) + "\xB0\xB1\xB2\xDB blinks\r\n");
        append_text(bytes, pen(15, 4, false) + "\x1b[10Cten columns on\x1b[25;70H" + pen(0, 7, false) + "\xC4\xC5\xDA");
        return file("art.ans", bytes);
    }

    // ansilove's 256 glyphs, drawn from a BIN file of every code in white on
    // black, 16 to a row, as a PSF font for `vitrine make --font`.
    std::string ansilove_font() const {
        std::vector<u8> codes;
        for (unsigned c = 0; c < 256; ++c) codes.insert(codes.end(), {static_cast<u8>(c), 0x0F});
        const std::string bin = file("codes.bin", codes);
        ansilove("-b 8 -c 16 " + bin + " -o " + path("codes.png"));
        const Pixels glyphs = read_pixels(path("codes.png"));
        EXPECT_EQ(glyphs.width, 16u * 8);
        EXPECT_EQ(glyphs.height, 16u * CELL_HEIGHT);
        std::vector<u8> psf = {0x36, 0x04, 0x00, CELL_HEIGHT};
        for (unsigned c = 0; c < 256; ++c)
            for (unsigned line = 0; line < CELL_HEIGHT; ++line) {
                u8 dots = 0;
                for (unsigned dot = 0; dot < 8; ++dot)
                    dots = static_cast<u8>(dots << 1 | (glyphs.at(c % 16 * 8 + dot, c / 16 * CELL_HEIGHT + line) != 0));
                psf.push_back(dots);
            }
        return file("ansilove.psf", psf);
    }

    Pixels rendered(const std::string& input, const std::string& name) const {
        const Result r = run("render " + input + " -o " + path(name));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return read_pixels(path(name));
    }
};

TEST_F(Ansilove, SameColoursInEveryCell) {
    const std::string ansi = art();
    ansilove("-b 9 " + ansi + " -o " + path("ansilove.png"));
    const Pixels theirs = read_pixels(path("ansilove.png"));
    const Pixels ours = rendered(ansi, "vitrine.png");
    ASSERT_EQ(ours.width, COLUMNS * 9);
    ASSERT_EQ(ours.height, ROWS * CELL_HEIGHT);
    ASSERT_EQ(theirs.width, ours.width);
    ASSERT_EQ(theirs.height, ours.height);
    for (unsigned row = 0; row < ROWS; ++row)
        for (unsigned column = 0; column < COLUMNS; ++column)
            ASSERT_EQ(ours.colours(column * 9, row * CELL_HEIGHT, 9, CELL_HEIGHT),
                      theirs.colours(column * 9, row * CELL_HEIGHT, 9, CELL_HEIGHT))
                << "row " << row << " column " << column;
}

TEST_F(Ansilove, PixelForPixelWithAnsilovesGlyphs) {
    const std::string ansi = art();
    ASSERT_EQ(run("make " + ansi + " --font " + ansilove_font() + " -o " + path("ART.EXE")).exit_code, 0);
    const Pixels ours = rendered(path("ART.EXE"), "vitrine.png");
    ansilove("-b 9 " + ansi + " -o " + path("nine.png"));
    const Pixels nine = read_pixels(path("nine.png"));
    ASSERT_EQ(nine.width, ours.width);
    ASSERT_EQ(nine.height, ours.height);
    for (unsigned y = 0; y < ours.height; ++y)
        for (unsigned x = 0; x < ours.width; ++x)
            ASSERT_EQ(ours.at(x, y), nine.at(x, y)) << "x " << x << " y " << y;

    // Eight dots: the VGA's cells without their ninth column.
    ansilove("-b 8 " + ansi + " -o " + path("eight.png"));
    const Pixels eight = read_pixels(path("eight.png"));
    ASSERT_EQ(eight.width, COLUMNS * 8);
    ASSERT_EQ(eight.height, ours.height);
    for (unsigned y = 0; y < ours.height; ++y)
        for (unsigned x = 0; x < eight.width; ++x)
            ASSERT_EQ(ours.at(x / 8 * 9 + x % 8, y), eight.at(x, y)) << "x " << x << " y " << y;
}

}  // namespace
