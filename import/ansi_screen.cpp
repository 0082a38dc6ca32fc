#include "import/ansi_screen.h"

#include <algorithm>

namespace import {
namespace {

bool same(const Inks& a, const Inks& b) { return a.fore == b.fore && a.back == b.back && a.blink_bright == b.blink_bright; }

}  // namespace

void AnsiScreen::onto_screen() {
    if (row_ < rows_) return;
    const unsigned lines = std::min<unsigned>(row_ - rows_ + 1, rows_);
    add({now_, StepKind::scroll, 0, 0, 0, 0, static_cast<u16>(lines), 0}, {});
    row_ = rows_ - 1u;
}

void AnsiScreen::add(const Step& step, const Inks& inks) {
    steps_.push_back(step);
    inks_.push_back(inks);
}

// The run that a cell at the cursor arriving now continues, else a new one.
Step& AnsiScreen::run_at_cursor(const Inks& inks) {
    if (!steps_.empty()) {
        Step& last = steps_.back();
        const bool adjacent = last.kind == StepKind::cells && last.row == row_ &&
                              last.column + last.count == column_ && same(inks_.back(), inks);
        const u32 last_arrival = last.arrival + (last.count - 1u) * last.pace;
        if (adjacent && last.count == 1 && now_ - last_arrival <= 1) last.pace = static_cast<u8>(now_ - last_arrival);
        if (adjacent && now_ == last_arrival + last.pace) return last;
    }
    add({now_, StepKind::cells, 0, 0, static_cast<u16>(row_), static_cast<u16>(column_), 0,
         static_cast<u32>(characters_.size())},
        inks);
    return steps_.back();
}

void AnsiScreen::put(u8 ch, const Inks& inks) {
    onto_screen();
    ++run_at_cursor(inks).count;
    characters_.push_back(ch);
    if (++column_ == columns_) new_line();
}

void AnsiScreen::new_line() {
    row_ = std::min<unsigned>(row_ + 1, 2u * rows_);
    column_ = 0;
}

void AnsiScreen::tab(const Inks& inks) {
    do put(' ', inks);
    while (column_ % 8 != 0);
}

void AnsiScreen::move_to(unsigned row, unsigned column) {
    row_ = std::min<unsigned>(row, rows_ - 1u);
    column_ = std::min<unsigned>(column, columns_ - 1u);
}

void AnsiScreen::down(unsigned n) { row_ = std::min(row_ + std::min(n, unsigned{rows_}), std::max(row_, rows_ - 1u)); }

void AnsiScreen::clear() {
    add({now_, StepKind::clear, 0, 0, 0, 0, 0, 0}, {});
    row_ = column_ = 0;
}

void AnsiScreen::erase_to_line_end(const Inks& inks) {
    onto_screen();
    const auto count = static_cast<u16>(columns_ - column_);
    add({now_, StepKind::cells, 0, 0, static_cast<u16>(row_), static_cast<u16>(column_), count,
         static_cast<u32>(characters_.size())},
        inks);
    characters_.insert(characters_.end(), count, BLANK_CHAR);
}

}  // namespace import
