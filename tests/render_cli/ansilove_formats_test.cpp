// vitrine render against ansilove in every other format that both read: BIN,
// PCBoard, XBin, ADF, iCE Draw and TundraDraw, 80 x 25 fixtures of every
// colour, compared cell by cell as ansilove_test.cpp compares ANSI art.
//
// What the fixtures keep to: ansilove draws backgrounds 8-15 of these formats
// bright (iCE colours), where a screen file blinks attribute bit 7, so they
// use backgrounds 0-7 only. Palettes keep to the six-bit values 0, 21, 42 and
// 63, which ansilove (v << 2 | v >> 4) and the DAC show alike. Fonts of the
// art have no glyph line of eight dots, so a ninth column adds no colour to a
// cell; ansilove draws the art's fonts 8 dots wide, the VGA 9. The iCE Draw
// art has no character 01h: ansilove takes each such pair for the start of a
// run, where the format (and vitrine) take only the pair 01h 00h.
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

// Characters and attributes, backgrounds below `backgrounds`, no character
// that a format takes as a code.
std::vector<u8> cells(unsigned backgrounds, const std::vector<u8>& codes) {
    Numbers numbers;
    std::vector<u8> out;
    for (unsigned i = 0; i < COLUMNS * ROWS; ++i) {
        unsigned character = numbers.next(256);
        while (std::find(codes.begin(), codes.end(), character) != codes.end()) character = numbers.next(256);
        out.push_back(static_cast<u8>(character));
        out.push_back(static_cast<u8>(numbers.next(backgrounds) << 4 | numbers.next(16)));
    }
    return out;
}

// 16 colours of the values 0, 21, 42, 63, in an order of their own.
std::vector<u8> palette48() {
    std::vector<u8> rgb;
    for (unsigned c = 0; c < 16; ++c)
        for (unsigned component = 0; component < 3; ++component) rgb.push_back(static_cast<u8>((c * 7 + component * 5) % 4 * 21));
    return rgb;
}

// 256 glyphs of 16 lines, none with a line of all eight dots.
std::vector<u8> font() {
    std::vector<u8> glyphs;
    for (unsigned c = 0; c < 256; ++c)
        for (unsigned line = 0; line < CELL_HEIGHT; ++line) glyphs.push_back(static_cast<u8>((c * 37 + line * 11) & 0x7E));
    return glyphs;
}

void append(std::vector<u8>& to, const std::vector<u8>& more) { to.insert(to.end(), more.begin(), more.end()); }

std::vector<u8> bin() { return cells(8, {}); }

std::vector<u8> pcboard() {
    static constexpr char HEX[] = "0123456789ABCDEF";
    const std::vector<u8> pairs = cells(8, {'@', 0x09, 0x0A, 0x0D, 0x1A});
    std::vector<u8> out;
    for (std::size_t i = 0; i < pairs.size(); i += 2)
        append(out, {'@', 'X', static_cast<u8>(HEX[pairs[i + 1] >> 4]), static_cast<u8>(HEX[pairs[i + 1] & 15]), pairs[i]});
    return out;
}

std::vector<u8> xbin() {
    std::vector<u8> out = {'X', 'B', 'I', 'N', 0x1A, COLUMNS, 0, ROWS, 0, CELL_HEIGHT, 0x03};
    append(out, palette48());
    append(out, font());
    append(out, cells(8, {}));
    return out;
}

// The 64-colour palette: the text colours are the entries that the BIOS
// palette registers select.
std::vector<u8> adf() {
    static constexpr u8 REGISTERS[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    std::vector<u8> dac(64 * 3, 0);
    const std::vector<u8> colours = palette48();
    for (unsigned c = 0; c < 16; ++c)
        for (unsigned i = 0; i < 3; ++i) dac[REGISTERS[c] * 3u + i] = colours[c * 3 + i];
    std::vector<u8> out = {1};
    append(out, dac);
    append(out, font());
    append(out, cells(8, {}));
    return out;
}

std::vector<u8> idf() {
    std::vector<u8> out = {4, '1', '.', '4', 0, 0, 0, 0, COLUMNS - 1, 0, ROWS - 1, 0};
    append(out, cells(8, {1}));
    append(out, font());
    append(out, palette48());
    return out;
}

std::vector<u8> tundra() {
    static constexpr u32 CGA[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    auto colour = [](u32 c) { return std::vector<u8>{0, u8(c >> 16), u8(c >> 8), u8(c)}; };
    std::vector<u8> out = {24, 'T', 'U', 'N', 'D', 'R', 'A', '2', '4'};
    const std::vector<u8> pairs = cells(8, {1, 2, 4, 6});
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        append(out, {6, pairs[i]});
        append(out, colour(CGA[pairs[i + 1] & 15]));
        append(out, colour(CGA[pairs[i + 1] >> 4]));
    }
    return out;
}

struct FormatCase {
    const char* name;
    const char* file;
    std::vector<u8> (*make)();
    const char* ansilove_options;
};

class AnsiloveFormats : public Cli, public testing::WithParamInterface<FormatCase> {
protected:
    void SetUp() override {
        Cli::SetUp();
        ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0)
            << "ansilove is not installed: scripts/setup installs it";
    }
};

std::string case_name(const testing::TestParamInfo<FormatCase>& info) { return info.param.name; }

TEST_P(AnsiloveFormats, SameColoursInEveryCell) {
    const FormatCase& c = GetParam();
    const std::string art = file(c.file, c.make());
    const std::string command = std::string("ansilove -q ") + c.ansilove_options + " " + art + " -o " +
                                path("ansilove.png") + " >" + path("ansilove.out") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << ": " << slurp(path("ansilove.out"));
    const Result r = run("render " + art + " -o " + path("vitrine.png"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const Pixels theirs = read_pixels(path("ansilove.png")), ours = read_pixels(path("vitrine.png"));
    ASSERT_EQ(ours.height, ROWS * CELL_HEIGHT);
    ASSERT_EQ(theirs.height, ours.height);
    ASSERT_EQ(ours.width % COLUMNS, 0u);
    ASSERT_EQ(theirs.width % COLUMNS, 0u);
    const unsigned our_cell = ours.width / COLUMNS, their_cell = theirs.width / COLUMNS;
    for (unsigned row = 0; row < ROWS; ++row)
        for (unsigned column = 0; column < COLUMNS; ++column)
            ASSERT_EQ(ours.colours(column * our_cell, row * CELL_HEIGHT, our_cell, CELL_HEIGHT),
                      theirs.colours(column * their_cell, row * CELL_HEIGHT, their_cell, CELL_HEIGHT))
                << "row " << row << " column " << column;
}

INSTANTIATE_TEST_SUITE_P(Formats, AnsiloveFormats,
                         testing::Values(FormatCase{"bin", "art.bin", bin, "-b 9 -c 80"},
                                         FormatCase{"pcboard", "art.pcb", pcboard, "-b 9"},
                                         FormatCase{"xbin", "art.xb", xbin, ""},
                                         FormatCase{"adf", "art.adf", adf, ""},
                                         FormatCase{"idf", "art.idf", idf, ""},
                                         FormatCase{"tundra", "art.tnd", tundra, "-b 9"}),
                         case_name);

}  // namespace
