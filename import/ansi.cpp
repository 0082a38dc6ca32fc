#include "import/ansi.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <vector>

#include "import/ansi_pen.h"
#include "import/ansi_screen.h"
#include "import/piece_palette.h"
#include "import/sauce.h"

namespace import {

namespace {

constexpr unsigned MAX_ROWS = 10000;  // a canvas taller than this stops growing
constexpr unsigned MAX_PARAM = 9999;
constexpr u8 ESC = 0x1B;
constexpr u8 END_OF_FILE = 0x1A;
constexpr u8 BELL = 0x07;

struct Cell {
    u8 character;
    Inks inks;
};
constexpr Cell BLANK = {BLANK_CHAR, {indexed(BLANK_ATTR & 0x0F), indexed(BLANK_ATTR >> 4), false}};

class Canvas {
public:
    explicit Canvas(u16 width) : width_(width) {}

    void arrive(u32) {}  // the canvas is the art as it ends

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

    u16 width_;
    unsigned row_ = 0, col_ = 0, saved_row_ = 0, saved_col_ = 0, reached_ = 0;
    std::vector<Cell> cells_;
};

bool blank_character(u8 ch) { return ch == 0x00 || ch == 0x20 || ch == 0xFF; }

bool in_sixteen(const Inks& inks) { return (inks.back & inks.fore & INDEXED) != 0; }

void count_uses(const Inks& inks, u8 character, std::unordered_map<Rgb24, std::size_t>& uses) {
    ++uses[rgb_of(inks.back)];
    if (!blank_character(character)) ++uses[rgb_of(inks.fore)];
}

// The attribute of cells in these colours, in the entries of the palette.
inline u8 attribute_of(const Inks& inks, const PiecePalette& palette) {
    auto entry = [&](Ink ink) { return ink & INDEXED ? static_cast<u8>(ink & 0x0F) : palette.entry(ink); };
    const u8 back = palette.standard() ? entry(inks.back) : palette.entry(rgb_of(inks.back));
    const u8 fore = palette.standard() ? entry(inks.fore) : palette.entry(rgb_of(inks.fore));
    return static_cast<u8>(back << 4 | fore);
}

// A bright background that no blinking gave makes the art iCE.
bool bright_background(const Inks& inks, u8 attribute) { return attribute >= 0x80 && !inks.blink_bright; }

// The cells' colours in the 16 of a text screen: the adapter's own when
// every colour that shows is one of them (a bright background then makes
// the art iCE), else a palette of the piece's (always iCE: attribute bit 7
// is the bright background that a blinking one shows as).
void colour_cells(const std::vector<Cell>& cells, TextArt& art) {
    // Art in the 16 colours of the SGR codes alone, most art, needs no count.
    const bool indexed = std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return in_sixteen(c.inks); });
    std::unordered_map<Rgb24, std::size_t> uses;
    for (const Cell& c : indexed ? std::span<const Cell>{} : std::span<const Cell>(cells))
        count_uses(c.inks, c.character, uses);
    const PiecePalette palette(uses);
    art.cells.resize(2 * cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const u8 attribute = attribute_of(cells[i].inks, palette);
        art.cells[2 * i] = cells[i].character;
        art.cells[2 * i + 1] = attribute;
        if (bright_background(cells[i].inks, attribute)) art.ice = true;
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

template <class Out>
void act(Out& canvas, u8 final, const std::vector<Param>& params) {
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
// `params` is the play's own, kept from one sequence to the next: art is
// mostly sequences.
template <class Out>
std::size_t control_sequence(std::span<const u8> bytes, std::size_t at, Out& canvas, std::vector<Param>& params) {
    bool private_mode = false;
    params.clear();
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
            canvas.arrive(static_cast<u32>(at + 1));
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

// `Out` is the canvas, or the canvas and the screen of the stream as it
// arrives (Played).
// Returns the characters of the stream, up to the end-of-file character.
template <class Out>
u32 play(std::span<const u8> bytes, Out& canvas) {
    std::vector<Param> params;
    for (std::size_t at = 0; at < bytes.size();) {
        const u8 c = bytes[at++];
        canvas.arrive(static_cast<u32>(at));
        switch (c) {
        case END_OF_FILE: return static_cast<u32>(at - 1);
        case ESC:
            if (at < bytes.size() && bytes[at] == '[') at = control_sequence(bytes, at + 1, canvas, params);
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
    return static_cast<u32>(bytes.size());
}

// The canvas and the screen, played at once.
struct Played {
    Canvas& canvas;
    AnsiScreen& screen;
    Pen& pen;

    void arrive(u32 characters) { screen.arrive(characters); }
    void put(u8 ch) { screen.put(ch, pen.inks()), canvas.put(ch); }
    void new_line() { screen.new_line(), canvas.new_line(); }
    void carriage_return() { screen.carriage_return(), canvas.carriage_return(); }
    void tab() { screen.tab(pen.inks()), canvas.tab(); }
    void move_to(unsigned row, unsigned col) { screen.move_to(row, col), canvas.move_to(row, col); }
    void up(unsigned n) { screen.up(n), canvas.up(n); }
    void down(unsigned n) { screen.down(n), canvas.down(n); }
    void right(unsigned n) { screen.right(n), canvas.right(n); }
    void left(unsigned n) { screen.left(n), canvas.left(n); }
    void save() { screen.save(), canvas.save(); }
    void restore() { screen.restore(), canvas.restore(); }
    void clear() { screen.clear(), canvas.clear(); }
    void erase_to_line_end() { screen.erase_to_line_end(pen.inks()), canvas.erase_to_line_end(); }
};

// The steps in the colours of a text screen, as colour_cells colours the
// art; the blank screen's colours count among them.
Animation animation_of(const AnsiScreen& screen, u32 length) {
    Animation animation;
    animation.steps = screen.steps();
    const std::vector<Inks>& inks = screen.inks();
    const std::vector<u8>& characters = screen.characters();
    bool indexed = true;
    for (std::size_t i = 0; i < inks.size(); ++i)
        indexed = indexed && (animation.steps[i].kind != StepKind::cells || in_sixteen(inks[i]));
    std::unordered_map<Rgb24, std::size_t> uses;
    if (!indexed) {
        count_uses(BLANK.inks, BLANK.character, uses);
        for (std::size_t i = 0; i < inks.size(); ++i)
            for (u32 k = 0; animation.steps[i].kind == StepKind::cells && k < animation.steps[i].count; ++k)
                count_uses(inks[i], characters[animation.steps[i].first + k], uses);
    }
    const PiecePalette palette(uses);
    for (std::size_t i = 0; i < inks.size(); ++i) {
        Step& step = animation.steps[i];
        if (step.kind != StepKind::cells) continue;
        step.attribute = attribute_of(inks[i], palette);
        if (bright_background(inks[i], step.attribute)) animation.ice = true;
    }
    animation.columns = screen.columns();
    animation.rows = screen.rows();
    animation.characters = characters;
    animation.length = length;
    animation.blank_attribute = attribute_of(BLANK.inks, palette);
    if (!palette.standard()) animation.palette = palette.palette(), animation.ice = true;
    return animation;
}

// The art before its cells: its width and what SAUCE says of it.
TextArt begun_art(const std::optional<Sauce>& sauce, std::optional<u16> width) {
    TextArt art;
    if (sauce && sauce->has_text_flags()) {
        art.ice = sauce->ice();
        art.letter_spacing = sauce->letter_spacing();
        art.legacy_aspect = sauce->legacy_aspect();
        art.font_name = sauce->font_name;
    }
    unsigned columns = 80;
    if (width) columns = *width;
    else if (sauce && sauce->describes_text() && sauce->tinfo1 != 0) columns = sauce->tinfo1;
    check_art_width(columns);
    art.width = static_cast<u16>(columns);
    return art;
}

void finish_art(const std::optional<Sauce>& sauce, const Canvas& canvas, TextArt& art) {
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
}


}  // namespace

TextArt read_ansi(std::span<const u8> bytes, std::optional<u16> width) {
    const SauceSplit split = split_sauce(bytes);
    TextArt art = begun_art(split.sauce, width);
    Canvas canvas(art.width);
    play(bytes.first(split.content_end), canvas);
    finish_art(split.sauce, canvas, art);
    return art;
}

PlayedAnsi play_ansi(std::span<const u8> bytes, std::optional<u16> width, u16 rows) {
    const SauceSplit split = split_sauce(bytes);
    PlayedAnsi played{begun_art(split.sauce, width), {}};
    Canvas canvas(played.art.width);
    AnsiScreen screen(played.art.width, rows);
    Played both{canvas, screen, canvas.pen};
    const u32 length = play(bytes.first(split.content_end), both);
    finish_art(split.sauce, canvas, played.art);
    played.animation = animation_of(screen, length);
    return played;
}

// Cells drawn over cells already drawn, beyond which art is taken for an
// animation: none of the 154 still pieces of ../shared/art/blocktronics
// reaches it, the spinner of examples/moving does.
constexpr std::size_t ANIMATED_OVERDRAWS = 400;

bool looks_animated(std::span<const u8> bytes, std::optional<u16> width, u16 rows) {
    const Animation animation = play_ansi(bytes, width, rows).animation;
    std::vector<bool> drawn(std::size_t{animation.columns} * animation.rows);
    std::size_t overdraws = 0;
    const std::size_t row_cells = animation.columns;
    for (const Step& s : animation.steps) {
        if (s.kind == StepKind::clear) std::fill(drawn.begin(), drawn.end(), false);
        if (s.kind == StepKind::scroll) {
            const std::size_t moved = std::min<std::size_t>(drawn.size(), row_cells * s.count);
            std::copy(drawn.begin() + static_cast<std::ptrdiff_t>(moved), drawn.end(), drawn.begin());
            std::fill(drawn.end() - static_cast<std::ptrdiff_t>(moved), drawn.end(), false);
        }
        if (s.kind != StepKind::cells) continue;
        for (std::size_t i = 0; i < s.count; ++i) {
            const std::size_t cell = s.row * row_cells + s.column + i;
            overdraws += drawn[cell];
            drawn[cell] = true;
        }
    }
    return overdraws >= ANIMATED_OVERDRAWS;
}

}  // namespace import
