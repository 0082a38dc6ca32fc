#include "import/art.h"

#include <fmt/format.h>

#include <algorithm>

#include "import/error.h"

namespace import {

u16 graphics_width(GraphicsKind kind) {
    switch (kind) {
    case GraphicsKind::cga_320x200: return 320;
    case GraphicsKind::cga_640x200: return 640;
    case GraphicsKind::hercules_720x348: return 720;
    }
    return 0;
}

u16 graphics_height(GraphicsKind kind) { return kind == GraphicsKind::hercules_720x348 ? 348 : 200; }

void check_art_width(unsigned width) {
    if (width == 0) fail("the art is 0 columns wide");
    if (width > MAX_ART_WIDTH)
        fail(fmt::format("the art is {} columns wide; at most {} are read", width, MAX_ART_WIDTH));
}

std::vector<u8> cells_from_pairs(const u8* pairs, std::size_t size, u16 width, u16 height) {
    std::vector<u8> cells(2u * width * height);
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        cells[i] = BLANK_CHAR;
        cells[i + 1] = BLANK_ATTR;
    }
    std::copy_n(pairs, std::min(size & ~std::size_t{1}, cells.size()), cells.begin());
    return cells;
}

TextArt art_from_pairs(std::span<const u8> pairs, unsigned width, const std::string& what) {
    check_art_width(width);
    const std::size_t cells = pairs.size() / 2;
    if (cells == 0) fail(fmt::format("the {} holds no character cells", what));
    const std::size_t rows = (cells + width - 1) / width;
    if (rows > 0xFFFF) fail(fmt::format("the {} is more than 65,535 rows tall", what));
    TextArt art;
    art.width = static_cast<u16>(width);
    art.height = static_cast<u16>(rows);
    art.cells = cells_from_pairs(pairs.data(), pairs.size(), art.width, art.height);
    return art;
}

std::span<const u8> without_end_of_file(std::span<const u8> pairs) {
    if (pairs.size() % 2 == 1 && pairs.back() == 0x1A) return pairs.first(pairs.size() - 1);
    return pairs;
}

}  // namespace import
