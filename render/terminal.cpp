#include "render/terminal.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "charset/cp437.h"
#include "render/colours.h"

namespace render {
namespace {

constexpr char32_t UPPER_HALF_BLOCK = 0x2580;

// Cells row by row; a cell's attributes are sent only when they change.
class Frame {
public:
    Frame() : text_("\x1b[H") {}

    void cell(const CellLook& look, char32_t character) {
        if (look != last_) {
            const Rgb f = look.foreground, b = look.background;
            fmt::format_to(std::back_inserter(text_), "\x1b[0;38;2;{};{};{};48;2;{};{};{}{}{}m", f.r, f.g, f.b, b.r,
                           b.g, b.b, look.underline ? ";4" : "", look.blinks ? ";5" : "");
            last_ = look;
        }
        charset::append_utf8(text_, character);
    }
    void next_row() { text_ += "\r\n"; }
    std::string finish() { return std::move(text_) + "\x1b[0m"; }

private:
    std::string text_;
    std::optional<CellLook> last_;
};

struct Fit {
    unsigned columns, pixel_rows;  // pixel rows: two a cell row
};

// The picture as 4:3, each half-block pixel taken as square.
Fit fit(unsigned width, TerminalSize size) {
    const unsigned columns = std::min({size.columns, width, size.rows * 8 / 3});
    return {columns, 2 * std::min(size.rows, (columns * 3 + 4) / 8)};
}

// The average over the picture's pixels that one cell pixel covers.
Rgb average(const Image& image, const Fit& f, unsigned x, unsigned y) {
    const unsigned x0 = x * image.width / f.columns, x1 = std::max(x0 + 1, (x + 1) * image.width / f.columns);
    const unsigned y0 = y * image.height / f.pixel_rows, y1 = std::max(y0 + 1, (y + 1) * image.height / f.pixel_rows);
    unsigned r = 0, g = 0, b = 0;
    for (unsigned py = y0; py < y1; ++py) {
        for (unsigned px = x0; px < x1; ++px) {
            const Rgb c = image.at(px, py);
            r += c.r, g += c.g, b += c.b;
        }
    }
    const unsigned n = (x1 - x0) * (y1 - y0);
    return {static_cast<u8>((r + n / 2) / n), static_cast<u8>((g + n / 2) / n), static_cast<u8>((b + n / 2) / n)};
}

std::string blank_view(unsigned columns, unsigned rows) {
    Frame frame;
    for (unsigned row = 0; row < rows; ++row) {
        if (row) frame.next_row();
        for (unsigned column = 0; column < columns; ++column) frame.cell(CellLook{}, U' ');
    }
    return frame.finish();
}

std::string text_view(const sim::Snapshot& s, TerminalSize size) {
    const unsigned columns = std::min<unsigned>(s.columns, size.columns), rows = std::min<unsigned>(s.rows, size.rows);
    if (!s.visible) return blank_view(columns, rows);
    Frame frame;
    for (unsigned row = 0; row < rows; ++row) {
        if (row) frame.next_row();
        for (unsigned column = 0; column < columns; ++column) {
            const unsigned offset = s.display_start + 2 * (row * s.columns + column);
            const u8 character = s.video[offset % sim::Snapshot::VIDEO_BYTES];
            frame.cell(cell_look(s, s.video[(offset + 1) % sim::Snapshot::VIDEO_BYTES]),
                       charset::cp437_unicode(character));
        }
    }
    return frame.finish();
}

}  // namespace

std::string half_block_view(const Image& image, TerminalSize size) {
    const Fit f = fit(image.width, size);
    Frame frame;
    for (unsigned y = 0; y < f.pixel_rows; y += 2) {
        if (y) frame.next_row();
        for (unsigned x = 0; x < f.columns; ++x)
            frame.cell(CellLook{average(image, f, x, y), average(image, f, x, y + 1)}, UPPER_HALF_BLOCK);
    }
    return frame.finish();
}

std::string terminal_view(const sim::Snapshot& s, TerminalSize size) {
    check_snapshot(s);
    if (s.kind == sim::ScreenKind::text) return text_view(s, size);
    if (!s.visible) {
        const Fit f = fit(s.columns, size);
        return blank_view(f.columns, f.pixel_rows / 2);
    }
    return half_block_view(render_image(s), size);
}

}  // namespace render
