#include "support/real_art.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace testing_support {
namespace {

constexpr u8 SPACE = 0x20, GREY = 0x07;
constexpr std::array<u8, 4> SHADES = {0x20, 0xB0, 0xB1, 0xB2};
constexpr u8 FULL_BLOCK = 0xDB, UPPER_HALF = 0xDF, LOWER_HALF = 0xDC;
// Adapter colour numbers (blue = 1, red = 4) as ANSI numbers them (red = 1).
constexpr std::array<u8, 8> ANSI_COLOUR = {0, 4, 2, 6, 1, 5, 3, 7};

class Canvas {
public:
    Canvas(u16 columns, u16 rows) : columns_(columns), rows_(rows), cells_(2u * columns * rows) {
        for (std::size_t i = 0; i < cells_.size(); i += 2) cells_[i] = SPACE, cells_[i + 1] = GREY;
    }
    void put(unsigned x, unsigned y, u8 character, u8 attribute) {
        if (x >= columns_ || y >= rows_) return;
        cells_[2 * (std::size_t{y} * columns_ + x)] = character;
        cells_[2 * (std::size_t{y} * columns_ + x) + 1] = attribute;
    }
    void text(unsigned x, unsigned y, const std::string& s, u8 attribute) {
        for (std::size_t i = 0; i < s.size(); ++i) put(x + static_cast<unsigned>(i), y, static_cast<u8>(s[i]), attribute);
    }
    u16 columns() const { return columns_; }
    u16 rows() const { return rows_; }
    std::vector<u8> take() { return std::move(cells_); }

private:
    u16 columns_, rows_;
    std::vector<u8> cells_;
};

// A small linear congruential generator: the same drawing for the same seed.
class Dice {
public:
    explicit Dice(unsigned seed) : state_(seed * 2654435761u + 1) {}
    unsigned roll(unsigned sides) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % sides;
    }

private:
    unsigned state_;
};

u8 attribute(u8 foreground, u8 background) { return static_cast<u8>(background << 4 | foreground); }

// A band of shading that fades in and out across the row.
void shaded_band(Canvas& c, unsigned top, unsigned height, u8 colour, bool ice, Dice& dice) {
    const u8 background = static_cast<u8>(ice ? 8 | (colour + 3) % 8 : 0);
    for (unsigned y = top; y < top + height; ++y)
        for (unsigned x = 0; x < c.columns(); ++x) {
            const unsigned depth = (x + 3 * (y - top) + dice.roll(3)) % 12;
            c.put(x, y, SHADES[depth / 3], attribute(static_cast<u8>(colour | (depth > 8 ? 8 : 0)), background));
        }
}

// A double-lined box with a line of text in it.
void box(Canvas& c, unsigned top, const std::string& line, u8 colour) {
    const unsigned left = 4, right = c.columns() - 5u;
    const u8 frame = attribute(colour, 1), inside = attribute(15, 1);
    c.put(left, top, 0xC9, frame), c.put(right, top, 0xBB, frame);
    c.put(left, top + 2, 0xC8, frame), c.put(right, top + 2, 0xBC, frame);
    for (unsigned x = left + 1; x < right; ++x) {
        c.put(x, top, 0xCD, frame), c.put(x, top + 2, 0xCD, frame);
        c.put(x, top + 1, SPACE, inside);
    }
    c.put(left, top + 1, 0xBA, frame), c.put(right, top + 1, 0xBA, frame);
    c.text(left + 2, top + 1, line.substr(0, right - left - 3), inside);
}

// "VX" in block letters of half blocks, three rows high.
void block_letters(Canvas& c, unsigned x, unsigned y, u8 colour) {
    static const char* const LETTERS[3] = {"#   # #   #", " # #   # # ", "  #   #   #"};
    for (unsigned row = 0; row < 3; ++row)
        for (unsigned i = 0; LETTERS[row][i]; ++i)
            if (LETTERS[row][i] == '#')
                c.put(x + i, y + row, row == 2 ? UPPER_HALF : row == 0 ? LOWER_HALF : FULL_BLOCK, colour);
}

void sparkles(Canvas& c, unsigned y, Dice& dice) {
    for (unsigned n = dice.roll(6); n > 0; --n) c.put(dice.roll(c.columns() * 3 / 4), y, n % 2 ? 0xF9 : '*', 0x0F);
}

void append_text(std::vector<u8>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

// "\x1b[0;1;5;33;44m": reset, then bright foreground, bright background (as
// blink), the colours.
std::string pen(u8 attr) {
    std::string sgr = "\x1b[0;";
    if (attr & 0x08) sgr += "1;";
    if (attr & 0x80) sgr += "5;";
    return sgr + fmt::format("3{};4{}m", ANSI_COLOUR[attr & 7], ANSI_COLOUR[(attr >> 4) & 7]);
}

std::vector<u8> ansi_bytes(const std::vector<u8>& cells, u16 columns, u16 rows) {
    std::vector<u8> out;
    int current = -1;
    for (std::size_t y = 0; y < rows; ++y) {
        const u8* row = cells.data() + 2 * y * columns;
        std::size_t end = columns;
        while (end > 0 && row[2 * (end - 1)] == SPACE && row[2 * (end - 1) + 1] == GREY) --end;
        for (std::size_t x = 0; x < end; ++x) {
            if (row[2 * x + 1] != current) append_text(out, pen(row[2 * x + 1]));
            current = row[2 * x + 1];
            out.push_back(row[2 * x]);
        }
        if (end < columns) append_text(out, "\r\n");  // a full row wraps by itself
    }
    append_text(out, "\x1b[0m");
    return out;
}

void put16(std::vector<u8>& out, std::size_t at, u16 value) {
    out[at] = static_cast<u8>(value);
    out[at + 1] = static_cast<u8>(value >> 8);
}

// The end-of-file character and SAUCE: character data (ANSI) or binary text.
std::vector<u8> with_sauce(std::vector<u8> content, bool binary, u16 columns, u16 rows, bool ice,
                           const std::string& font_name) {
    content.push_back(0x1A);
    std::vector<u8> record(128, SPACE);
    std::memcpy(record.data(), "SAUCE00", 7);
    std::memcpy(record.data() + 7, "Scroll of our own", 17);
    std::memcpy(record.data() + 42, "vitrine", 7);
    std::memcpy(record.data() + 62, "vitrine tests", 13);
    std::memcpy(record.data() + 82, "20260101", 8);
    std::fill(record.begin() + 90, record.end(), u8{0});
    put16(record, 90, 0);  // file size: unknown
    record[94] = binary ? 5 : 1;
    record[95] = static_cast<u8>(binary ? columns / 2 : 1);
    if (!binary) put16(record, 96, columns), put16(record, 98, rows);
    record[105] = ice ? 1 : 0;
    std::copy(font_name.begin(), font_name.end(), record.begin() + 106);
    content.insert(content.end(), record.begin(), record.end());
    return content;
}

// A warm palette, far from the VGA's own: 6-bit red, green, blue.
std::vector<u8> palette_bytes() {
    std::vector<u8> out;
    for (unsigned i = 0; i < 16; ++i) {
        out.push_back(static_cast<u8>((20 + i * 3) % 64));
        out.push_back(static_cast<u8>((8 + i * 5 + (i & 1) * 16) % 64));
        out.push_back(static_cast<u8>((4 + i * 2 + (i & 4) * 6) % 64));
    }
    return out;
}

// Shades and blocks as they should look; other characters a pattern of their own.
std::vector<u8> font_bytes(u8 height) {
    std::vector<u8> out(256u * height);
    for (unsigned c = 0; c < 256; ++c)
        for (unsigned line = 0; line < height; ++line) {
            u8 bits = static_cast<u8>((c * 37 + line * 11) ^ (c >> 3));
            if (c == SPACE) bits = 0;
            if (c == FULL_BLOCK) bits = 0xFF;
            if (c == UPPER_HALF) bits = line < height / 2 ? 0xFF : 0;
            if (c == LOWER_HALF) bits = line < height / 2 ? 0 : 0xFF;
            if (c >= 0xB0 && c <= 0xB2) bits = static_cast<u8>(line % 2 ? 0x55 << (c - 0xB0) % 2 : 0xAA >> (c - 0xB0));
            out[c * height + line] = bits;
        }
    return out;
}

// XBin compression, row by row: runs of one repeated pair (type 3), else
// pairs as they are (type 0), at most 64 cells a code.
void compress_row(std::vector<u8>& out, const u8* row, std::size_t columns) {
    std::size_t x = 0;
    const auto same = [&](std::size_t a, std::size_t b) { return row[2 * a] == row[2 * b] && row[2 * a + 1] == row[2 * b + 1]; };
    while (x < columns) {
        std::size_t run = 1;
        while (x + run < columns && run < 64 && same(x, x + run)) ++run;
        if (run >= 3) {
            out.push_back(static_cast<u8>(0xC0 | (run - 1)));
            out.push_back(row[2 * x]), out.push_back(row[2 * x + 1]);
            x += run;
            continue;
        }
        std::size_t literal = 0;
        while (x + literal < columns && literal < 64 &&
               !(x + literal + 2 < columns && same(x + literal, x + literal + 1) && same(x + literal, x + literal + 2)))
            ++literal;
        out.push_back(static_cast<u8>(literal - 1));
        out.insert(out.end(), row + 2 * x, row + 2 * (x + literal));
        x += literal;
    }
}

}  // namespace

std::vector<u8> art_cells(u16 columns, u16 rows, unsigned seed, bool ice) {
    Canvas c(columns, rows);
    Dice dice(seed);
    for (unsigned y = 0; y < rows; y += 16) {
        const u8 colour = static_cast<u8>(1 + (y / 16 + seed) % 7);
        shaded_band(c, y, std::min(6u, rows - y), colour, ice, dice);
        if (y + 9 < rows) box(c, y + 7, fmt::format("vitrine art pack, part {:04}: a tall scroll that reads on", y / 16), colour);
        if (y % 96 == 0 && y + 13 < rows) block_letters(c, 60 % columns, y + 11, static_cast<u8>(8 | colour));
        for (unsigned s = y + 10; s < std::min<unsigned>(y + 16, rows); ++s) sparkles(c, s, dice);
    }
    c.text(0, rows - 1u, fmt::format("end of piece: {} x {}", columns, rows), 0x0E);
    return c.take();
}

RealArt ansi_art(const std::string& name, u16 columns, u16 rows, unsigned seed, bool ice, const std::string& font_name) {
    RealArt art{name, {}, columns, rows, art_cells(columns, rows, seed, ice), 0};
    art.bytes = with_sauce(ansi_bytes(art.cells, columns, rows), false, columns, rows, ice, font_name);
    return art;
}

RealArt bin_art(const std::string& name, u16 columns, u16 rows, unsigned seed) {
    RealArt art{name, {}, columns, rows, art_cells(columns, rows, seed, false), 0};
    art.bytes = with_sauce(art.cells, true, columns, rows, false, "");
    return art;
}

RealArt xbin_art(const std::string& name, u16 columns, u16 rows, unsigned seed, u8 font_height, bool ice) {
    RealArt art{name, {}, columns, rows, art_cells(columns, rows, seed, ice), font_height};
    std::vector<u8>& out = art.bytes;
    out = {'X', 'B', 'I', 'N', 0x1A, 0, 0, 0, 0, font_height, static_cast<u8>(0x07 | (ice ? 0x08 : 0))};
    put16(out, 5, columns);
    put16(out, 7, rows);
    const std::vector<u8> palette = palette_bytes(), font = font_bytes(font_height);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), font.begin(), font.end());
    for (std::size_t y = 0; y < rows; ++y) compress_row(out, art.cells.data() + 2 * y * columns, columns);
    return art;
}

RealArt raw_art(const std::string& name, u16 columns, u16 rows, unsigned seed) {
    RealArt art{name, {}, columns, rows, art_cells(columns, rows, seed, false), 0};
    art.bytes = art.cells;
    return art;
}

}  // namespace testing_support
