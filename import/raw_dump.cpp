#include "import/raw_dump.h"

#include <fmt/format.h>

#include <vector>

#include "import/error.h"

namespace import {
namespace {

constexpr u16 DEFAULT_COLUMNS = 80;
constexpr u16 DEFAULT_ROWS = 25;

}  // namespace

TextArt read_raw_dump(std::span<const u8> bytes, std::optional<u16> columns, std::optional<u16> rows) {
    const u16 width = columns.value_or(DEFAULT_COLUMNS), height = rows.value_or(DEFAULT_ROWS);
    const std::size_t expected = 2u * width * height;
    if (bytes.size() != expected)
        fail(fmt::format("{} bytes, but {} x {} text needs {} (character/attribute pairs)", bytes.size(), width, height,
                         expected));
    TextArt art;
    art.width = width;
    art.height = height;
    art.cells.assign(bytes.begin(), bytes.end());
    return art;
}

}  // namespace import
