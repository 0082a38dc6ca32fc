#include "writer/stored_screen.h"

#include <fmt/format.h>

#include <stdexcept>

namespace writer {

StoredScreen text_screen(u16 columns, u16 rows, const std::vector<u8>& cells, u8 mode, bool colour) {
    const std::size_t expected = 2u * columns * rows;
    if (cells.size() != expected)
        throw std::invalid_argument(
            fmt::format("{} x {} text needs {} bytes of cells, got {}", columns, rows, expected, cells.size()));
    StoredScreen screen;
    screen.screen_type = viewer::SCREEN_TEXT;
    screen.screen_mode = mode;
    screen.colour_select = 0x30;
    screen.columns = columns;
    screen.rows = rows;
    screen.row_bytes = columns;
    screen.is_colour = colour;
    // Stored row layout: all characters of the row, then all attributes.
    screen.rows_data.resize(expected);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t start = row * 2u * columns;
        for (std::size_t column = 0; column < columns; ++column) {
            screen.rows_data[start + column] = cells[start + 2 * column];
            screen.rows_data[start + columns + column] = cells[start + 2 * column + 1];
        }
    }
    return screen;
}

}  // namespace writer
