#include "import/cell_grid.h"

#include <algorithm>

namespace import {

void CellGrid::put(u8 character, u8 attribute) {
    if (row_ >= MAX_ROWS) return;
    const std::size_t needed = (std::size_t{row_} + 1) * width_ * 2;
    while (cells_.size() < needed) cells_.insert(cells_.end(), {BLANK_CHAR, BLANK_ATTR});
    const std::size_t at = (std::size_t{row_} * width_ + column_) * 2;
    cells_[at] = character;
    cells_[at + 1] = attribute;
    rows_ = std::max(rows_, row_ + 1);
    if (++column_ == width_) new_line();
}

void CellGrid::tab(u8 attribute) {
    do put(' ', attribute);
    while (column_ % 8 != 0 && row_ < MAX_ROWS);
}

void CellGrid::move_to(unsigned row, unsigned column) {
    row_ = std::min(row, MAX_ROWS);
    column_ = std::min<unsigned>(column, width_ - 1u);
}

void CellGrid::clear() {
    cells_.clear();
    rows_ = 0;
    move_to(0, 0);
}

TextArt CellGrid::art() const {
    TextArt art;
    art.width = width_;
    art.height = static_cast<u16>(rows_);
    art.cells = cells_;
    art.cells.resize(std::size_t{rows_} * width_ * 2);
    return art;
}

}  // namespace import
