#include "import/pcboard.h"

#include <cstring>
#include <string_view>

#include "import/cell_grid.h"
#include "import/sauce.h"

namespace import {
namespace {

constexpr u8 END_OF_FILE = 0x1A;
constexpr u8 DEFAULT_ATTRIBUTE = 0x07;
constexpr u16 DEFAULT_WIDTH = 80;

int hex_digit(u8 c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool at(std::span<const u8> bytes, std::size_t i, std::string_view text) {
    return bytes.size() - i >= text.size() && std::memcmp(bytes.data() + i, text.data(), text.size()) == 0;
}

// "@X" and two hex digits at i.
bool colour_code(std::span<const u8> bytes, std::size_t i) {
    return at(bytes, i, "@X") && bytes.size() - i >= 4 && hex_digit(bytes[i + 2]) >= 0 && hex_digit(bytes[i + 3]) >= 0;
}

// The length of "@POS:n@" at i and its column, 1 for the leftmost.
std::size_t position_code(std::span<const u8> bytes, std::size_t i, unsigned& column) {
    if (!at(bytes, i, "@POS:")) return 0;
    column = 0;
    std::size_t j = i + 5;
    for (; j < bytes.size() && bytes[j] >= '0' && bytes[j] <= '9' && j - i < 9; ++j)
        column = column * 10 + (bytes[j] - '0');
    if (j == i + 5 || j >= bytes.size() || bytes[j] != '@') return 0;
    return j + 1 - i;
}

}  // namespace

TextArt read_pcboard(std::span<const u8> bytes, std::optional<u16> width) {
    const SauceSplit split = split_sauce(bytes);
    const std::span<const u8> content = bytes.first(split.content_end);
    u16 columns = DEFAULT_WIDTH;
    if (width) columns = *width;
    else if (split.sauce && split.sauce->data_type == SAUCE_CHARACTER && split.sauce->tinfo1) columns = split.sauce->tinfo1;
    check_art_width(columns);
    CellGrid grid(columns);
    u8 attribute = DEFAULT_ATTRIBUTE;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const u8 c = content[i];
        unsigned column = 0;
        if (c == END_OF_FILE) break;
        if (c == '\n') grid.new_line();
        else if (c == '\r') grid.carriage_return();
        else if (c == '\t') grid.tab(attribute);
        else if (colour_code(content, i)) {
            attribute = static_cast<u8>(hex_digit(content[i + 2]) << 4 | hex_digit(content[i + 3]));
            i += 3;
        } else if (at(content, i, "@CLS@")) {
            grid.clear();
            i += 4;
        } else if (const std::size_t length = position_code(content, i, column)) {
            grid.move_to(grid.row(), column ? column - 1 : 0);
            i += length - 1;
        } else grid.put(c, attribute);
    }
    TextArt art = grid.art();
    if (split.sauce && split.sauce->data_type == SAUCE_CHARACTER) art.font_name = split.sauce->font_name;
    return art;
}

bool looks_like_pcboard(std::span<const u8> bytes) { return colour_code(bytes, 0) || at(bytes, 0, "@CLS@"); }

}  // namespace import
