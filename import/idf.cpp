#include "import/idf.h"

#include <cstring>

#include "import/cell_grid.h"
#include "import/error.h"
#include "import/sauce.h"

namespace import {
namespace {

constexpr std::size_t HEADER_SIZE = 12;
constexpr std::size_t X2_AT = 8;
constexpr std::size_t FONT_SIZE = 256 * 16;
constexpr std::size_t PALETTE_SIZE = 16 * 3;

u16 word_at(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

}  // namespace

bool looks_like_idf(std::span<const u8> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "\x04" "1.4", 4) == 0;
}

TextArt read_idf(std::span<const u8> bytes) {
    const std::span<const u8> content = bytes.first(split_sauce(bytes).content_end);
    if (!looks_like_idf(content)) fail("not an iCE Draw file: it lacks the \\x04 1.4 header");
    if (content.size() < HEADER_SIZE + FONT_SIZE + PALETTE_SIZE) fail("the iCE Draw file ends inside its font and palette");
    const unsigned width = word_at(&content[X2_AT]) + 1u;
    check_art_width(width);
    const std::size_t data_end = content.size() - FONT_SIZE - PALETTE_SIZE;
    CellGrid grid(static_cast<u16>(width));
    for (std::size_t i = HEADER_SIZE; i + 1 < data_end; i += 2) {
        if (content[i] == 1 && content[i + 1] == 0) {
            if (i + 5 >= data_end) break;
            const u16 count = word_at(&content[i + 2]);
            for (u16 n = 0; n < count; ++n) grid.put(content[i + 4], content[i + 5]);
            i += 4;
        } else grid.put(content[i], content[i + 1]);
    }
    TextArt art = grid.art();
    art.font = ArtFont{16, std::vector<u8>(content.begin() + static_cast<std::ptrdiff_t>(data_end),
                                           content.begin() + static_cast<std::ptrdiff_t>(data_end + FONT_SIZE))};
    Palette16 palette;
    const u8* rgb = &content[data_end + FONT_SIZE];
    for (std::size_t c = 0; c < 16; ++c)
        palette[c] = {static_cast<u8>(rgb[3 * c] & 0x3F), static_cast<u8>(rgb[3 * c + 1] & 0x3F),
                      static_cast<u8>(rgb[3 * c + 2] & 0x3F)};
    art.palette = palette;
    art.ice = true;
    return art;
}

}  // namespace import
