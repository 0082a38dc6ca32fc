#include "import/ansi.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "import/piece_palette.h"
#include "import/sauce.h"

namespace import {

namespace {

constexpr unsigned MAX_ROWS = 10000;  // a canvas taller than this stops growing
constexpr unsigned MAX_PARAM = 9999;
constexpr u8 ESC = 0x1B;
constexpr u8 END_OF_FILE = 0x1A;
constexpr u8 BELL = 0x07;

// ANSI colour numbers (red = 1, blue = 4) to the adapter's (blue = 1, red = 4).
constexpr u8 ADAPTER_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A colour as a code set it: one of the adapter's 16 (INDEXED | entry), or
// 24-bit RGB (0xRRGGBB).
using Ink = u32;
constexpr Ink INDEXED = 1u << 24;
constexpr Ink indexed(u8 entry) { return INDEXED | entry; }
bool dark_index(Ink ink) { return (ink & ~Ink{7}) == INDEXED; }
Rgb24 rgb_of(Ink ink) { return ink & INDEXED ? standard_colour(static_cast<u8>(ink & 0x0F)) : ink; }

// The 256 colours of today's terminals: the adapter's 16, a 6 x 6 x 6 cube,
// 24 greys.
Ink colour_256(unsigned n) {
    if (n < 8) return indexed(ADAPTER_COLOUR[n]);
    if (n < 16) return indexed(static_cast<u8>(ADAPTER_COLOUR[n - 8] | 8));
    if (n >= 232) return (8 + 10 * (n - 232)) * 0x010101u;
    constexpr u8 LEVELS[6] = {0, 95, 135, 175, 215, 255};
    n -= 16;
    return Ink{LEVELS[n / 36]} << 16 | Ink{LEVELS[n / 6 % 6]} << 8 | LEVELS[n % 6];
}

Ink colour_rgb(unsigned r, unsigned g, unsigned b) {
    return Ink{std::min(r, 255u)} << 16 | Ink{std::min(g, 255u)} << 8 | std::min(b, 255u);
}

// One parameter of a control sequence; `joined` when a colon, not a
// semicolon, comes before it (38:2::r:g:b).
struct Param {
    unsigned value;
    bool joined;
};

// The colours a cell is drawn in. Blinking over one of the 8 dark
// backgrounds is attribute bit 7, kept as that background's bright one.
struct Inks {
    Ink fore, back;
    bool blink_bright;
};

struct Pen {
    Ink fg = indexed(7), bg = indexed(0);
    bool bold = false, blink = false, reverse = false, conceal = false;

    Inks inks() const {
        Ink fore = fg, back = bg;
        if (reverse) std::swap(fore, back);
        if (bold && dark_index(fore)) fore |= 8;
        const bool blink_bright = blink && dark_index(back);
        if (blink_bright) back |= 8;
        if (conceal) fore = back;
        return {fore, back, blink_bright};
    }

    // Performs the SGR code at `at` and returns where the next one is: a
    // 256-colour or RGB colour takes the parameters that follow.
    std::size_t select(const std::vector<Param>& params, std::size_t at) {
        const unsigned code = params[at].value;
        std::size_t next = at + 1;
        if (code == 38 || code == 48) {
            std::vector<unsigned> colour;  // 5;n or 2;r;g;b
            if (next < params.size() && params[next].joined) {
                for (; next < params.size() && params[next].joined; ++next) colour.push_back(params[next].value);
                // 2:cs:r:g:b names a colour space before the components.
                if (colour.size() >= 5 && colour[0] == 2) colour.erase(colour.begin() + 1);
            } else {
                const unsigned kind = next < params.size() ? params[next].value : 0;
                const std::size_t wanted = kind == 5 ? 2 : kind == 2 ? 4 : 1;
                for (; next < params.size() && colour.size() < wanted; ++next) colour.push_back(params[next].value);
            }
            set_colour(code == 38 ? fg : bg, colour);
            return next;
        }
        while (next < params.size() && params[next].joined) ++next;  // 4:3 and the like: a style of no use here
        if (code == 0) *this = Pen{};
        else if (code == 1) bold = true;
        else if (code == 5) blink = true;
        else if (code == 7) reverse = true;
        else if (code == 8) conceal = true;
        else if (code == 22) bold = false;
        else if (code == 25) blink = false;
        else if (code == 27) reverse = false;
        else if (code == 28) conceal = false;
        else if (code >= 30 && code <= 37) fg = indexed(ADAPTER_COLOUR[code - 30]);
        else if (code == 39) fg = Pen{}.fg;
        else if (code >= 40 && code <= 47) bg = indexed(ADAPTER_COLOUR[code - 40]);
        else if (code == 49) bg = Pen{}.bg;
        else if (code >= 90 && code <= 97) fg = indexed(ADAPTER_COLOUR[code - 90] | 8);
        else if (code >= 100 && code <= 107) bg = indexed(ADAPTER_COLOUR[code - 100] | 8);
        return next;
    }

private:
    static void set_colour(Ink& ink, const std::vector<unsigned>& colour) {
        if (colour.size() == 2 && colour[0] == 5 && colour[1] < 256) ink = colour_256(colour[1]);
        if (colour.size() == 4 && colour[0] == 2) ink = colour_rgb(colour[1], colour[2], colour[3]);
    }
};

struct Cell {
    u8 character;
    Inks inks;
};

class Canvas {
public:
    explicit Canvas(u16 width) : width_(width) {}

    void put(u8 ch) {
        if (row_ >= MAX_ROWS) return;
        ensure_row(row_);
        cells_[cell(row_, col_)] = {ch, pen.inks()};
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
        for (unsigned c = col_; c < width_; ++c) cells_[cell(row_, c)] = {BLANK_CHAR, pen.inks()};
    }

    unsigned reached_rows() const { return reached_; }
    const std::vector<Cell>& cells() const { return cells_; }

    Pen pen;

private:
    std::size_t cell(unsigned row, unsigned col) const { return std::size_t{row} * width_ + col; }
    void ensure_row(unsigned row) {
        if (cells_.size() < cell(row + 1, 0)) cells_.resize(cell(row + 1, 0), BLANK);
        reached_ = std::max(reached_, row + 1);
    }

    static constexpr Cell BLANK = {BLANK_CHAR, {indexed(BLANK_ATTR & 0x0F), indexed(BLANK_ATTR >> 4), false}};

    u16 width_;
    unsigned row_ = 0, col_ = 0, saved_row_ = 0, saved_col_ = 0, reached_ = 0;
    std::vector<Cell> cells_;
};

bool blank_character(u8 ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

// The cells' colours in the 16 of a text screen: the adapter's own when
// every colour that shows is one of them (a bright background then makes
// the art iCE), else a palette of the piece's (always iCE: attribute bit 7
// is the bright background that a blinking one shows as).
void colour_cells(const std::vector<Cell>& cells, TextArt& art) {
    std::unordered_map<Rgb24, std::size_t> uses;
    for (const Cell& c : cells) {
        ++uses[rgb_of(c.inks.back)];
        if (!blank_character(c.character)) ++uses[rgb_of(c.inks.fore)];
    }
    const PiecePalette palette(uses);
    auto entry = [&](Ink ink) { return ink & INDEXED ? static_cast<u8>(ink & 0x0F) : palette.entry(ink); };
    art.cells.resize(2 * cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Inks& inks = cells[i].inks;
        const u8 back = palette.standard() ? entry(inks.back) : palette.entry(rgb_of(inks.back));
        const u8 fore = palette.standard() ? entry(inks.fore) : palette.entry(rgb_of(inks.fore));
        art.cells[2 * i] = cells[i].character;
        art.cells[2 * i + 1] = static_cast<u8>(back << 4 | fore);
        if (back >= 8 && !inks.blink_bright) art.ice = true;
    }
    if (palette.standard()) return;
    art.palette = palette.palette();
    art.ice = true;
    art.merged_colours = palette.merged_from();
}

// Rows up to the last one with a character or a background colour.
unsigned visible_rows(const TextArt& art) {
    const u8 background = art.ice ? 0xF0 : 0x70;
    for (std::size_t i = art.cells.size(); i >= 2; i -= 2)
        if (!blank_character(art.cells[i - 2]) || (art.cells[i - 1] & background))
            return static_cast<unsigned>((i - 2) / (2u * art.width) + 1);
    return 0;
}

void act(Canvas& canvas, u8 final, const std::vector<Param>& params) {
    const unsigned first = params.empty() ? 0 : params[0].value;
    const unsigned count = std::max(first, 1u);
    switch (final) {
    case 'A': canvas.up(count); break;
    case 'B': canvas.down(count); break;
    case 'C': canvas.right(count); break;
    case 'D': canvas.left(count); break;
    case 'H':
    case 'f': canvas.move_to(count - 1, std::max(params.size() > 1 ? params[1].value : 0, 1u) - 1); break;
    case 'J': if (first == 2) canvas.clear(); break;
    case 'K': if (first == 0) canvas.erase_to_line_end(); break;
    case 's': canvas.save(); break;
    case 'u': canvas.restore(); break;
    case 'm':
        if (params.empty()) canvas.pen = Pen{};
        for (std::size_t at = 0; at < params.size();) at = canvas.pen.select(params, at);
        break;
    case 't':  // PabloDraw's 24-bit colours: 0;r;g;b the background, 1;r;g;b the foreground
        if (params.size() == 4 && first <= 1)
            (first == 0 ? canvas.pen.bg : canvas.pen.fg) = colour_rgb(params[1].value, params[2].value, params[3].value);
        break;
    default: break;  // what ANSI.SYS does not know is ignored
    }
}

// Reads a control sequence from `at` (just after ESC [) and returns where the
// next byte is. A byte that cannot be part of it ends it unperformed.
std::size_t control_sequence(std::span<const u8> bytes, std::size_t at, Canvas& canvas) {
    bool private_mode = false;
    std::vector<Param> params;
    Param param{0, false};
    bool have_value = false;
    for (; at < bytes.size(); ++at) {
        const u8 c = bytes[at];
        if (c >= '0' && c <= '9') {
            param.value = std::min(param.value * 10 + (c - '0'), MAX_PARAM);
            have_value = true;
        } else if (c == ';' || c == ':') {
            params.push_back(param);
            param = {0, c == ':'};
            have_value = false;
        } else if (c >= 0x3C && c <= 0x3F) {
            private_mode = true;  // ESC[=7h, ESC[?7h: modes of the display, not of the art
        } else if (c >= 0x20 && c <= 0x2F) {
            continue;
        } else if (c >= 0x40 && c <= 0x7E) {
            if (have_value || !params.empty()) params.push_back(param);
            if (!private_mode) act(canvas, c, params);
            return at + 1;
        } else {
            return at;
        }
    }
    return at;
}

// Skips an operating system command (ESC ], a title or a link) from `at`,
// just after the ], to the byte after its end: BEL, or ESC \ (a lone ESC
// ends it too, as it starts what comes next).
std::size_t operating_system_command(std::span<const u8> bytes, std::size_t at) {
    for (; at < bytes.size(); ++at) {
        if (bytes[at] == BELL) return at + 1;
        if (bytes[at] == END_OF_FILE) return at;
        if (bytes[at] == ESC) return at + 1 < bytes.size() && bytes[at + 1] == '\\' ? at + 2 : at;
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
            else if (at < bytes.size() && bytes[at] == ']') at = operating_system_command(bytes, at + 1);
            break;
        case '\r': canvas.carriage_return(); break;
        case '\n': canvas.new_line(); break;
        case '\t': canvas.tab(); break;
        case '\b': canvas.left(1); break;
        case BELL: break;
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
    colour_cells(canvas.cells(), art);
    unsigned rows = visible_rows(art);
    // SAUCE lines count when the art reaches that far and shows nothing below.
    if (sauce && sauce->describes_text() && sauce->tinfo2 >= rows && sauce->tinfo2 <= canvas.reached_rows())
        rows = sauce->tinfo2;
    art.height = static_cast<u16>(rows);
    art.cells.resize(2u * art.width * rows);
    for (std::size_t i = canvas.cells().size(); i < art.cells.size() / 2; ++i) {
        art.cells[2 * i] = BLANK_CHAR;
        art.cells[2 * i + 1] = BLANK_ATTR;
    }
    return art;
}

}  // namespace import
