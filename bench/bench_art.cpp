#include "bench_art.h"

#include <string>

namespace bench {
namespace {

constexpr unsigned COLUMNS = 80;
constexpr unsigned ANSI_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr u8 BLANK_ATTRIBUTE = 0x07;

class Numbers {
public:
    explicit Numbers(unsigned seed) : state_(seed * 2654435761u + 1) {}
    unsigned next(unsigned below) {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 16) % below;
    }

private:
    u32 state_;
};

u8 art_character(Numbers& numbers) {
    static constexpr u8 BLOCKS[] = {0xDB, 0xDC, 0xDF, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xFE, 0xC4, 0xCD};
    const unsigned kind = numbers.next(10);
    if (kind < 3) return ' ';
    if (kind < 7) return BLOCKS[numbers.next(sizeof BLOCKS)];
    return static_cast<u8>('a' + numbers.next(26));
}

std::string sgr(u8 attribute) {
    std::string codes = "\x1b[0";
    if (attribute & 0x08) codes += ";1";
    if (attribute & 0x80) codes += ";5";
    return codes + ";" + std::to_string(30 + ANSI_COLOUR[attribute & 7]) + ";" +
           std::to_string(40 + ANSI_COLOUR[(attribute >> 4) & 7]) + "m";
}

}  // namespace

std::vector<u8> art_cells(unsigned rows, unsigned seed) {
    Numbers numbers(seed);
    std::vector<u8> cells;
    while (cells.size() < std::size_t{rows} * COLUMNS * 2) {
        const u8 attribute = static_cast<u8>(numbers.next(8) << 4 | numbers.next(16));
        for (unsigned run = 1 + numbers.next(12); run > 0; --run) {
            cells.push_back(art_character(numbers));
            cells.push_back(attribute);
        }
    }
    cells.resize(std::size_t{rows} * COLUMNS * 2);
    return cells;
}

std::vector<u8> ansi_file(const std::vector<u8>& cells) {
    std::string text = "\x1b[0m";
    u8 pen = BLANK_ATTRIBUTE;
    for (std::size_t row = 0; row < cells.size() / (2 * COLUMNS); ++row) {
        const u8* cell = &cells[row * COLUMNS * 2];
        unsigned end = COLUMNS;
        while (end > 0 && cell[2 * (end - 1)] == ' ' && cell[2 * (end - 1) + 1] == BLANK_ATTRIBUTE) --end;
        for (unsigned column = 0; column < end; ++column) {
            const u8 attribute = cell[2 * column + 1];
            if (attribute != pen) text += sgr(pen = attribute);
            text += static_cast<char>(cell[2 * column]);
        }
        if (end < COLUMNS) {
            if (pen != BLANK_ATTRIBUTE) text += sgr(pen = BLANK_ATTRIBUTE);
            text += "\r\n";
        }
    }
    return {text.begin(), text.end()};
}

}  // namespace bench
