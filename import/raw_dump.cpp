#include "import/raw_dump.h"

#include <fmt/format.h>

#include <vector>

#include "import/error.h"
#include "import/to_screen.h"

namespace import {
namespace {

constexpr u16 DEFAULT_COLUMNS = 80;
constexpr u16 DEFAULT_ROWS = 25;

}  // namespace

writer::StoredScreen raw_screen(std::span<const u8> bytes, std::optional<u16> columns, std::optional<u16> rows,
                                const std::optional<ArtFont>& font) {
    const u16 width = columns.value_or(DEFAULT_COLUMNS), height = rows.value_or(DEFAULT_ROWS);
    const std::size_t expected = 2u * width * height;
    if (bytes.size() != expected)
        fail(fmt::format("{} bytes, but {} x {} text needs {} (character/attribute pairs)", bytes.size(), width, height,
                         expected));
    writer::StoredScreen screen = writer::text_screen(width, height, std::vector<u8>(bytes.begin(), bytes.end()));
    screen.extension = writer::Extension{false, height};
    set_text_mode(screen, font.has_value());
    screen.block = text_block(std::nullopt, font);
    return screen;
}

}  // namespace import
