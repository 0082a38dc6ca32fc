#include "import/ansi.h"

#include <algorithm>
#include <vector>

#include "import/sauce.h"

namespace import {

namespace {

constexpr unsigned MAX_ROWS = 10000;  // a canvas taller than this stops growing
constexpr unsigned MAX_PARAM = 9999;
constexpr u8 ESC = 0x1B;
constexpr u8 END_OF_FILE = 0x1A;

// ANSI colour numbers (red = 1, blue = 4) to the adapter's (blue = 1, red = 4).
constexpr u8 ADAPTER_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Pen {
    u8 fg = 7, bg = 0;
    bool bold = false, blink = false, reverse = false, conceal = false;

    u8 attribute() const {
        u8 fore = fg, back = bg;
        if (reverse) std::swap(fore, back);
        fore |= bold ? 8 : 0;
        back |= blink ? 8 : 0;
        if (conceal) fore = back;
        return static_cast<u8>(back << 4 | fore);
    }

    void select(unsigned code) {
        if (code == 0) *this = Pen{};
        else if (code == 1) bold = true;
        else if (code == 5) blink = true;
        else if (code == 7) reverse = true;
        else if (code == 8) conceal = true;
        else if (code >= 30 && code <= 37) fg = ADAPTER_COLOUR[code - 30];
        else if (code >= 40 && code <= 47) bg = ADAPTER_COLOUR[code - 40];
    }
};

class Canvas {
public:
    explicit Canvas(u16 width) : width_(width) {}

    void put(u8 ch) {
        if (row_ >= MAX_ROWS) return;
        ensure_row(row_);
        std::size_t at = cell(row_, col_);
        cells_[at] = ch;
        cells_[at + 1] = pen.attribute();
        if (++col_ == width_) new_line();
    }
    void new_line() { move_to(row_ + 1, 0); }
    void carriage_return() { col_ = 0; }
    void tab() {
        do put(' ');
        while (col_ % 8 != 0 && row_ < MAX_ROWS);
    }
    void move_to(unsigned row, unsigned col) {
        row_ = std::min(row, MAX_ROWS);
        col_ = std::min<unsigned>(col, width_ - 1u);
        reached_ = std::max(reached_, std::min(row_ + 1, MAX_ROWS));
    }
    void up(unsigned n) { move_to(row_ - std::min(n, row_), col_); }
    void down(unsigned n) { move_to(row_ + std::min(n, MAX_ROWS), col_); }
    void right(unsigned n) { move_to(row_, col_ + n); }
    void left(unsigned n) { move_to(row_, col_ - std::min(n, col_)); }
    void save() { saved_row_ = row_, saved_col_ = col_; }
    void restore() { move_to(saved_row_, saved_col_); }
    void clear() {
        cells_.clear();
        reached_ = 0;
        move_to(0, 0);
    }
    void erase_to_line_end() {
        if (row_ >= MAX_ROWS) return;
        ensure_row(row_);
        for (unsigned c = col_; c < width_; ++c) {
            cells_[cell(row_, c)] = BLANK_CHAR;
            cells_[cell(row_, c) + 1] = pen.attribute();
        }
    }

    // Rows up to the last one with a character or a background colour.
    unsigned visible_rows(bool ice) const {
        const u8 background = ice ? 0xF0 : 0x70;
        for (std::size_t i = cells_.size(); i >= 2; i -= 2) {
            u8 ch = cells_[i - 2];
            bool blank = ch == 0x00 || ch == 0x20 || ch == 0xFF;
            if (!blank || (cells_[i - 1] & background)) return static_cast<unsigned>((i - 2) / (2u * width_) + 1);
        }
        return 0;
    }
    unsigned reached_rows() const { return reached_; }

    std::vector<u8> take_cells(unsigned rows) {
        ensure_row(rows);
        cells_.resize(2u * width_ * rows);
        return std::move(cells_);
    }

    Pen pen;

private:
    std::size_t cell(unsigned row, unsigned col) const { return (std::size_t{row} * width_ + col) * 2; }
    void ensure_row(unsigned row) {
        while (cells_.size() < cell(row + 1, 0)) {
            cells_.push_back(BLANK_CHAR);
            cells_.push_back(BLANK_ATTR);
        }
        reached_ = std::max(reached_, row + 1);
    }

    u16 width_;
    unsigned row_ = 0, col_ = 0, saved_row_ = 0, saved_col_ = 0, reached_ = 0;
    std::vector<u8> cells_;
};

void act(Canvas& canvas, u8 final, const std::vector<unsigned>& params) {
    const unsigned first = params.empty() ? 0 : params[0];
    const unsigned count = std::max(first, 1u);
    switch (final) {
    case 'A': canvas.up(count); break;
    case 'B': canvas.down(count); break;
    case 'C': canvas.right(count); break;
    case 'D': canvas.left(count); break;
    case 'H':
    case 'f': canvas.move_to(count - 1, std::max(params.size() > 1 ? params[1] : 0, 1u) - 1); break;
    case 'J': if (first == 2) canvas.clear(); break;
    case 'K': if (first == 0) canvas.erase_to_line_end(); break;
    case 's': canvas.save(); break;
    case 'u': canvas.restore(); break;
    case 'm':
        if (params.empty()) canvas.pen.select(0);
        for (unsigned code : params) canvas.pen.select(code);
        break;
    default: break;  // what ANSI.SYS does not know is ignored
    }
}

// Reads a control sequence from `at` (just after ESC [) and returns where the
// next byte is. A byte that cannot be part of it ends it unperformed.
std::size_t control_sequence(std::span<const u8> bytes, std::size_t at, Canvas& canvas) {
    bool private_mode = false;
    std::vector<unsigned> params;
    unsigned value = 0;
    bool have_value = false;
    for (; at < bytes.size(); ++at) {
        const u8 c = bytes[at];
        if (c >= '0' && c <= '9') {
            value = std::min(value * 10 + (c - '0'), MAX_PARAM);
            have_value = true;
        } else if (c == ';') {
            params.push_back(value);
            value = 0;
            have_value = false;
        } else if (c >= 0x3C && c <= 0x3F) {
            private_mode = true;  // ESC[=7h, ESC[?7h: modes of the display, not of the art
        } else if (c >= 0x20 && c <= 0x2F) {
            continue;
        } else if (c >= 0x40 && c <= 0x7E) {
            if (have_value || !params.empty()) params.push_back(value);
            if (!private_mode) act(canvas, c, params);
            return at + 1;
        } else {
            return at;
        }
    }
    return at;
}

void play(std::span<const u8> bytes, Canvas& canvas) {
    for (std::size_t at = 0; at < bytes.size();) {
        const u8 c = bytes[at++];
        switch (c) {
        case END_OF_FILE: return;
        case ESC:
            if (at < bytes.size() && bytes[at] == '[') at = control_sequence(bytes, at + 1, canvas);
            break;
        case '\r': canvas.carriage_return(); break;
        case '\n': canvas.new_line(); break;
        case '\t': canvas.tab(); break;
        case '\b': canvas.left(1); break;
        case '\a': break;
        default: canvas.put(c); break;
        }
    }
}

}  // namespace

TextArt read_ansi(std::span<const u8> bytes, std::optional<u16> width) {
    const SauceSplit split = split_sauce(bytes);
    const std::optional<Sauce>& sauce = split.sauce;
    TextArt art;
    if (sauce && sauce->has_text_flags()) {
        art.ice = sauce->ice();
        art.letter_spacing = sauce->letter_spacing();
        art.font_name = sauce->font_name;
    }
    unsigned columns = 80;
    if (width) columns = *width;
    else if (sauce && sauce->describes_text() && sauce->tinfo1 != 0) columns = sauce->tinfo1;
    check_art_width(columns);
    art.width = static_cast<u16>(columns);

    Canvas canvas(art.width);
    play(bytes.first(split.content_end), canvas);
    unsigned rows = canvas.visible_rows(art.ice);
    // SAUCE lines count when the art reaches that far and shows nothing below.
    if (sauce && sauce->describes_text() && sauce->tinfo2 >= rows && sauce->tinfo2 <= canvas.reached_rows())
        rows = sauce->tinfo2;
    art.height = static_cast<u16>(rows);
    art.cells = canvas.take_cells(rows);
    return art;
}

}  // namespace import
