#include "render/text.h"

#include <fmt/format.h>

#include <stdexcept>

#include "render/colours.h"

namespace render {
namespace {

constexpr u8 LINE_GRAPHICS = 0x04;  // attribute mode: the ninth dot repeats the eighth for C0h-DFh
constexpr unsigned SLOT_BYTES = 32;  // one character in a font block of the font plane

// Where each character's patterns are: the font plane's 32-byte slots, or a
// packed ROM font. Only blocks 0 and 1 are in the snapshot; the character
// generator's other blocks are drawn from block 0.
struct Fonts {
    const u8* block[2];
    unsigned stride;

    const u8* glyph(u8 character, u8 block_number) const { return block[block_number == 1] + character * stride; }
};

Fonts fonts_of(const sim::Snapshot& s, std::span<const u8> rom_font) {
    if (!s.font_block0.empty()) {
        const u8* block1 = s.font_block1.empty() ? s.font_block0.data() : s.font_block1.data();
        return {{s.font_block0.data(), block1}, SLOT_BYTES};
    }
    if (rom_font.size() < 256u * s.char_height)
        throw std::runtime_error(fmt::format("no ROM font of {} scan lines to render the text with", s.char_height));
    return {{rom_font.data(), rom_font.data()}, s.char_height};
}

struct Cell {
    unsigned x, y;  // top-left pixel
    u8 character, attribute;
};

class TextPainter {
public:
    TextPainter(const sim::Snapshot& s, const RenderOptions& options)
        : s_(s), fonts_(fonts_of(s, options.rom_font)), image_(picture_width(s), picture_height(s)),
          line_graphics_(s.font_block0.empty() || (s.attribute_mode & LINE_GRAPHICS)) {}

    void paint(const Cell& cell, bool with_cursor) {
        const CellLook look = cell_look(s_, cell.attribute);
        const u8* glyph = fonts_.glyph(cell.character, font_block_of(s_.char_map_select, cell.attribute));
        const bool repeat_ninth = line_graphics_ && cell.character >= 0xC0 && cell.character <= 0xDF;
        for (unsigned line = 0; line < s_.char_height; ++line) {
            unsigned dots = unsigned{glyph[line]} << 1;
            if (repeat_ninth) dots |= (dots >> 1) & 1;
            if ((look.underline && line + 1u == s_.char_height) || (with_cursor && cursor_line(line))) dots = 0x1FF;
            for (unsigned dot = 0; dot < s_.char_width; ++dot)
                image_.set(cell.x + dot, cell.y + line, (dots >> (8 - dot)) & 1 ? look.foreground : look.background);
        }
    }

    Image take() { return std::move(image_); }

private:
    // The CRTC's start and end lines; a start after the end shows nothing.
    bool cursor_line(unsigned line) const {
        const unsigned start = (s_.cursor.shape >> 8) & 0x1F, end = s_.cursor.shape & 0x1F;
        return line >= start && line <= end;
    }

    const sim::Snapshot& s_;
    Fonts fonts_;
    Image image_;
    bool line_graphics_;
};

}  // namespace

u8 font_block_of(u8 char_map_select, u8 attribute) {
    if (attribute & 0x08) return static_cast<u8>(((char_map_select >> 2) & 3) | ((char_map_select >> 3) & 4));
    return static_cast<u8>((char_map_select & 3) | ((char_map_select >> 2) & 4));
}

Image render_text(const sim::Snapshot& s, const RenderOptions& options) {
    TextPainter painter(s, options);
    const bool cursor = options.cursor && s.cursor.shown;
    for (unsigned row = 0; row < s.rows; ++row) {
        for (unsigned column = 0; column < s.columns; ++column) {
            const unsigned offset = s.display_start + 2 * (row * s.columns + column);
            const Cell cell{column * s.char_width, row * s.char_height, s.video[offset % sim::Snapshot::VIDEO_BYTES],
                            s.video[(offset + 1) % sim::Snapshot::VIDEO_BYTES]};
            painter.paint(cell, cursor && row == s.cursor.row && column == s.cursor.column);
        }
    }
    return painter.take();
}

}  // namespace render
