#pragma once
// Text art drawn cell by cell: a cursor that wraps at the art's width and
// rows that appear as the cursor reaches them, for the formats that place
// characters one after the other (PCBoard, TundraDraw, iCE Draw).

#include <vector>

#include "import/art.h"

namespace import {

class CellGrid {
public:
    // A grid taller than this stops growing.
    static constexpr unsigned MAX_ROWS = 10000;

    explicit CellGrid(u16 width) : width_(width) {}

    void put(u8 character, u8 attribute);
    void new_line() { move_to(row_ + 1, 0); }
    void carriage_return() { column_ = 0; }
    void tab(u8 attribute);  // blanks up to the next multiple of 8
    void move_to(unsigned row, unsigned column);
    void clear();
    unsigned row() const { return row_; }

    // The cells of every row reached, blank where nothing was put.
    TextArt art() const;

private:
    u16 width_;
    unsigned row_ = 0, column_ = 0, rows_ = 0;
    std::vector<u8> cells_;
};

}  // namespace import
