#include "import/tundra.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "import/cell_grid.h"
#include "import/error.h"
#include "import/piece_palette.h"
#include "import/sauce.h"

namespace import {
namespace {

constexpr std::size_t HEADER_SIZE = 9;
constexpr u16 WIDTH = 80;
constexpr u8 MOVE = 1, FOREGROUND = 2, BACKGROUND = 4, BOTH = 6;
constexpr u32 WHITE = 0xAAAAAA, BLACK = 0x000000;

u32 big_endian32(const u8* p) { return u32{p[0]} << 24 | u32{p[1]} << 16 | u32{p[2]} << 8 | p[3]; }
// A colour as the format stores it: a byte of no use, then red, green, blue.
u32 colour_at(const u8* p) { return big_endian32(p) & 0xFFFFFF; }

bool is_code(u8 c) { return c == MOVE || c == FOREGROUND || c == BACKGROUND || c == BOTH; }

struct Cell {
    u8 character;
    u32 foreground, background;
};

}  // namespace

bool looks_like_tundra(std::span<const u8> bytes) {
    return bytes.size() >= HEADER_SIZE && bytes[0] == 24 && std::memcmp(bytes.data() + 1, "TUNDRA24", 8) == 0;
}

TextArt read_tundra(std::span<const u8> bytes) {
    const std::span<const u8> content = bytes.first(split_sauce(bytes).content_end);
    if (!looks_like_tundra(content)) fail("not a TundraDraw file: it lacks the TUNDRA24 header");
    std::vector<Cell> cells;
    std::vector<std::pair<unsigned, unsigned>> places;
    unsigned row = 0, column = 0;
    u32 foreground = WHITE, background = BLACK;
    for (std::size_t i = HEADER_SIZE; i < content.size(); ++i) {
        if (column == WIDTH) column = 0, ++row;
        u8 c = content[i];
        const std::size_t left = content.size() - i - 1;
        if (c == MOVE && left >= 8) {
            row = std::min<u32>(big_endian32(&content[i + 1]), CellGrid::MAX_ROWS);
            column = std::min<u32>(big_endian32(&content[i + 5]), WIDTH - 1u);
            i += 8;
            continue;
        }
        if ((c == FOREGROUND || c == BACKGROUND) && left >= 5) {
            (c == FOREGROUND ? foreground : background) = colour_at(&content[i + 2]);
            c = content[i + 1];
            i += 5;
        } else if (c == BOTH && left >= 9) {
            foreground = colour_at(&content[i + 2]);
            background = colour_at(&content[i + 6]);
            c = content[i + 1];
            i += 9;
        }
        // As TundraDraw's readers take it, a character that is itself a code is not drawn.
        if (is_code(c)) continue;
        cells.push_back({c, foreground, background});
        places.push_back({row, column++});
    }
    std::unordered_map<Rgb24, std::size_t> uses;
    for (const Cell& c : cells) ++uses[c.background], ++uses[c.foreground];
    const PiecePalette colours(uses);
    CellGrid grid(WIDTH);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        grid.move_to(places[i].first, places[i].second);
        grid.put(cells[i].character,
                 static_cast<u8>(colours.entry(cells[i].background) << 4 | colours.entry(cells[i].foreground)));
    }
    TextArt art = grid.art();
    art.palette = colours.palette();
    art.merged_colours = colours.merged_from();
    art.ice = true;
    return art;
}

}  // namespace import
