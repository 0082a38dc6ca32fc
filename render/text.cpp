#include "render/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "render/colours.h"
#include "record/sizes.h"

namespace render {
namespace {

constexpr u8 LINE_GRAPHICS = 0x04;  // attribute mode: the ninth dot repeats the eighth for C0h-DFh
constexpr unsigned SLOT_BYTES = viewer::FONT_SLOT_BYTES;  // one character in a font block of the font plane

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

// Eight dots as eight bytes, FFh where the dot is set, the leftmost dot
// (bit 7) first in memory, so a line of a glyph is painted in one store.
using u64 = std::uint64_t;
static_assert(std::endian::native == std::endian::little, "the dot masks are stored low byte first");
constexpr u64 EVERY_BYTE = 0x0101010101010101;

constexpr std::array<u64, 256> byte_masks() {
    std::array<u64, 256> masks{};
    for (unsigned dots = 0; dots < 256; ++dots)
        for (unsigned dot = 0; dot < 8; ++dot)
            if (dots & (0x80u >> dot)) masks[dots] |= u64{0xFF} << (8 * dot);
    return masks;
}
constexpr std::array<u64, 256> BYTE_MASKS = byte_masks();

struct Cell {
    unsigned x, y;  // top-left pixel
    u8 character, attribute;
};

// An attribute's look as palette entries.
struct IndexedLook {
    u8 foreground, background;
    bool underline;
};

// The palette grows by the colours the attributes use; the picture is painted
// in their entries, worked out once for each attribute.
class Looks {
public:
    explicit Looks(const sim::Snapshot& s) : s_(s) {}

    const IndexedLook& of(u8 attribute) {
        if (!known_[attribute]) {
            const CellLook look = cell_look(s_, attribute);
            looks_[attribute] = {entry(look.foreground), entry(look.background), look.underline};
            known_[attribute] = true;
        }
        return looks_[attribute];
    }

    std::vector<Rgb> take_palette() { return std::move(palette_); }

private:
    u8 entry(Rgb colour) {
        for (std::size_t i = 0; i < palette_.size(); ++i)
            if (palette_[i] == colour) return static_cast<u8>(i);
        palette_.push_back(colour);
        return static_cast<u8>(palette_.size() - 1);
    }

    const sim::Snapshot& s_;
    std::vector<Rgb> palette_;
    std::array<IndexedLook, 256> looks_{};
    std::array<bool, 256> known_{};
};

class TextPainter {
public:
    TextPainter(const sim::Snapshot& s, const RenderOptions& options)
        : s_(s), fonts_(fonts_of(s, options.rom_font)), looks_(s), width_(picture_width(s)),
          pixels_(std::size_t{width_} * picture_height(s)),
          line_graphics_(s.font_block0.empty() || (s.attribute_mode & LINE_GRAPHICS)) {}

    // The cell's first `lines` scan lines: all of them but in a row that the
    // bottom of the picture cuts.
    void paint(const Cell& cell, unsigned lines, bool with_cursor) {
        const IndexedLook& look = looks_.of(cell.attribute);
        const u8* glyph = fonts_.glyph(cell.character, font_block_of(s_.char_map_select, cell.attribute));
        const bool repeat_ninth = line_graphics_ && cell.character >= 0xC0 && cell.character <= 0xDF;
        const u64 foreground = look.foreground * EVERY_BYTE, background = look.background * EVERY_BYTE;
        u8* to = &pixels_[std::size_t{cell.y} * width_ + cell.x];
        for (unsigned line = 0; line < lines; ++line, to += width_) {
            const bool solid =
                (look.underline && line + 1u == s_.char_height) || (with_cursor && cursor_line(line));
            const u8 dots = solid ? 0xFF : glyph[line];
            const u64 mask = BYTE_MASKS[dots];
            const u64 eight = (foreground & mask) | (background & ~mask);
            std::memcpy(to, &eight, 8);
            if (s_.char_width == 9) to[8] = (solid || (repeat_ninth && (dots & 1))) ? look.foreground : look.background;
        }
    }

    IndexedImage take() {
        IndexedImage image;
        image.width = width_;
        image.height = picture_height(s_);
        image.palette = looks_.take_palette();
        image.pixels = std::move(pixels_);
        return image;
    }

private:
    // The CRTC's start and end lines; a start after the end shows nothing.
    bool cursor_line(unsigned line) const {
        const unsigned start = (s_.cursor.shape >> 8) & 0x1F, end = s_.cursor.shape & 0x1F;
        return line >= start && line <= end;
    }

    const sim::Snapshot& s_;
    Fonts fonts_;
    Looks looks_;
    unsigned width_;
    std::vector<u8> pixels_;
    bool line_graphics_;
};

}  // namespace

u8 font_block_of(u8 char_map_select, u8 attribute) {
    if (attribute & 0x08) return static_cast<u8>(((char_map_select >> 2) & 3) | ((char_map_select >> 3) & 4));
    return static_cast<u8>((char_map_select & 3) | ((char_map_select >> 2) & 4));
}

// Scan lines past the last whole row show the rows that follow in memory,
// as far as the CRTC's display end lets them.
IndexedImage render_text(const sim::Snapshot& s, const RenderOptions& options) {
    TextPainter painter(s, options);
    const bool cursor = options.cursor && s.cursor.shown;
    const unsigned height = picture_height(s);
    for (unsigned row = 0, y = 0; y < height; ++row, y += s.char_height) {
        const unsigned lines = std::min<unsigned>(s.char_height, height - y);
        for (unsigned column = 0; column < s.columns; ++column) {
            const unsigned offset = s.display_start + 2 * (row * s.columns + column);
            const Cell cell{column * s.char_width, y, s.video[offset % sim::Snapshot::VIDEO_BYTES],
                            s.video[(offset + 1) % sim::Snapshot::VIDEO_BYTES]};
            painter.paint(cell, lines, cursor && row == s.cursor.row && column == s.cursor.column);
        }
    }
    return painter.take();
}

}  // namespace render
