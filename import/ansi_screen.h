#pragma once
// The screen that an ANSI stream is played on while it arrives: a fixed
// number of rows that scrolls, rather than the canvas of the art that grows.
// It keeps no cells, only the steps that change them (import/animation.h).
//
// A line feed on the bottom row leaves the cursor under the screen, as the
// canvas has it, and the screen scrolls only when something is written
// there: so art that ends in a line feed, or moves back up to draw, shows
// what its canvas shows.

#include <vector>

#include "import/animation.h"
#include "import/ansi_pen.h"

namespace import {

class AnsiScreen {
public:
    AnsiScreen(u16 columns, u16 rows) : columns_(columns), rows_(rows) {}

    // The characters arrived: what follows happens at that moment.
    void arrive(u32 characters) { now_ = characters; }

    void put(u8 ch, const Inks& inks);
    void new_line();
    void carriage_return() { column_ = 0; }
    void tab(const Inks& inks);
    void move_to(unsigned row, unsigned column);
    void up(unsigned n) { row_ -= std::min(n, row_); }
    void down(unsigned n);
    void right(unsigned n) { column_ = std::min<unsigned>(column_ + n, columns_ - 1u); }
    void left(unsigned n) { column_ -= std::min(n, column_); }
    void save() { saved_row_ = row_, saved_column_ = column_; }
    void restore() { row_ = saved_row_, column_ = saved_column_; }
    void clear();
    void erase_to_line_end(const Inks& inks);

    u16 columns() const { return columns_; }
    u16 rows() const { return rows_; }
    // The steps, their characters, and the colours of each step's cells
    // before they are those of a screen (none for scrolls and clears).
    const std::vector<Step>& steps() const { return steps_; }
    const std::vector<u8>& characters() const { return characters_; }
    const std::vector<Inks>& inks() const { return inks_; }

private:
    // Scrolls the cursor's row onto the screen before something is written there.
    void onto_screen();
    Step& run_at_cursor(const Inks& inks);
    void add(const Step& step, const Inks& inks);

    u16 columns_, rows_;
    u32 now_ = 0;
    unsigned row_ = 0, column_ = 0, saved_row_ = 0, saved_column_ = 0;  // row_ may be under the screen
    std::vector<Step> steps_;
    std::vector<u8> characters_;
    std::vector<Inks> inks_;  // a step's
};

}  // namespace import
