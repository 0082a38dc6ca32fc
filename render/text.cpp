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
#include "render/packed_rows.h"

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

    const std::vector<Rgb>& palette() const { return palette_; }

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

// One row of cells: `columns` characters and as many attributes.
struct CellRow {
    const u8* characters;
    const u8* attributes;
    int cursor_column;  // -1 for none
};

constexpr int NO_CURSOR = -1;

class TextPainter {
public:
    TextPainter(const sim::Snapshot& s, const RenderOptions& options)
        : s_(s), fonts_(fonts_of(s, options.rom_font)), looks_(s),
          line_graphics_(s.font_block0.empty() || (s.attribute_mode & LINE_GRAPHICS)) {}

    // The looks of a row's attributes, as painting takes them: so the
    // palette is known before the first pixel.
    void look_up(const CellRow& row) {
        for (unsigned column = 0; column < s_.columns; ++column) looks_.of(row.attributes[column]);
    }

    // The row's first `lines` scan lines, `stride` bytes apart.
    void paint(const CellRow& row, unsigned lines, u8* to, std::size_t stride) {
        for (unsigned column = 0; column < s_.columns; ++column)
            paint_cell(row.characters[column], row.attributes[column], int(column) == row.cursor_column, lines,
                       to + column * s_.char_width, stride);
    }

    const std::vector<Rgb>& palette() const { return looks_.palette(); }
    CellSize cell() const { return {s_.char_width, s_.char_height}; }

private:
    void paint_cell(u8 character, u8 attribute, bool with_cursor, unsigned lines, u8* to, std::size_t stride) {
        const IndexedLook& look = looks_.of(attribute);
        const u8* glyph = fonts_.glyph(character, font_block_of(s_.char_map_select, attribute));
        const bool repeat_ninth = line_graphics_ && character >= 0xC0 && character <= 0xDF;
        const u64 foreground = look.foreground * EVERY_BYTE, background = look.background * EVERY_BYTE;
        for (unsigned line = 0; line < lines; ++line, to += stride) {
            const bool solid =
                (look.underline && line + 1u == s_.char_height) || (with_cursor && cursor_line(line));
            const u8 dots = solid ? 0xFF : glyph[line];
            const u64 mask = BYTE_MASKS[dots];
            const u64 eight = (foreground & mask) | (background & ~mask);
            std::memcpy(to, &eight, 8);
            if (s_.char_width == 9) to[8] = (solid || (repeat_ninth && (dots & 1))) ? look.foreground : look.background;
        }
    }

    // The CRTC's start and end lines; a start after the end shows nothing.
    bool cursor_line(unsigned line) const {
        const unsigned start = (s_.cursor.shape >> 8) & 0x1F, end = s_.cursor.shape & 0x1F;
        return line >= start && line <= end;
    }

    const sim::Snapshot& s_;
    Fonts fonts_;
    Looks looks_;
    bool line_graphics_;
};

// The rows of video memory from the display start, which wraps.
class VideoRows {
public:
    VideoRows(const sim::Snapshot& s, const RenderOptions& options)
        : s_(s), characters_(s.columns), attributes_(s.columns), cursor_(options.cursor && s.cursor.shown) {}

    CellRow operator()(unsigned row) {
        for (unsigned column = 0; column < s_.columns; ++column) {
            const unsigned offset = s_.display_start + 2 * (row * s_.columns + column);
            characters_[column] = s_.video[offset % sim::Snapshot::VIDEO_BYTES];
            attributes_[column] = s_.video[(offset + 1) % sim::Snapshot::VIDEO_BYTES];
        }
        const bool cursor_here = cursor_ && row == s_.cursor.row && s_.cursor.column < s_.columns;
        return {characters_.data(), attributes_.data(), cursor_here ? int(s_.cursor.column) : NO_CURSOR};
    }

private:
    const sim::Snapshot& s_;
    std::vector<u8> characters_, attributes_;
    bool cursor_;
};

// Stored rows as they are: each row's characters, then its attributes.
struct StoredCellRows {
    StoredRows stored;
    unsigned columns;

    CellRow operator()(unsigned row) const {
        const u8* at = stored.cells.data() + std::size_t{row} * 2 * columns;
        return {at, at + columns, NO_CURSOR};
    }
};

// Each row of cells is painted whole, its scan lines `stride` apart, the
// last cut to the picture's height.
template <class Rows, class Paint>
void each_row(const sim::Snapshot& s, unsigned height, Rows&& rows, Paint&& paint) {
    for (unsigned row = 0, y = 0; y < height; ++row, y += s.char_height)
        paint(rows(row), y, std::min<unsigned>(s.char_height, height - y));
}

template <class Rows>
IndexedImage painted_image(const sim::Snapshot& s, unsigned height, Rows&& rows, const RenderOptions& options) {
    TextPainter painter(s, options);
    IndexedImage image(picture_width(s), height, {});
    each_row(s, height, rows, [&](const CellRow& row, unsigned y, unsigned lines) {
        painter.paint(row, lines, &image.pixels[std::size_t{y} * image.width], image.width);
    });
    image.palette = painter.palette();
    image.cell = painter.cell();
    return image;
}

// Each row of cells into a small buffer, then packed into the scan lines.
template <class Rows>
PngRows painted_rows(const sim::Snapshot& s, unsigned height, Rows&& rows, const RenderOptions& options) {
    TextPainter painter(s, options);
    each_row(s, height, rows, [&](const CellRow& row, unsigned, unsigned) { painter.look_up(row); });
    const unsigned width = picture_width(s);
    PngRows out = palette_rows(width, height, painter.palette(), painter.cell());
    std::vector<u8> lines(std::size_t{width} * s.char_height);
    each_row(s, height, rows, [&](const CellRow& row, unsigned y, unsigned count) {
        painter.paint(row, count, lines.data(), width);
        for (unsigned line = 0; line < count; ++line) pack_line(lines.data() + line * width, y + line, out);
    });
    return out;
}

}  // namespace

u8 font_block_of(u8 char_map_select, u8 attribute) {
    if (attribute & 0x08) return static_cast<u8>(((char_map_select >> 2) & 3) | ((char_map_select >> 3) & 4));
    return static_cast<u8>((char_map_select & 3) | ((char_map_select >> 2) & 4));
}

// Scan lines past the last whole row show the rows that follow in memory,
// as far as the CRTC's display end lets them.
IndexedImage render_text(const sim::Snapshot& s, const RenderOptions& options) {
    return painted_image(s, picture_height(s), VideoRows(s, options), options);
}

PngRows text_rows(const sim::Snapshot& s, const RenderOptions& options) {
    return painted_rows(s, picture_height(s), VideoRows(s, options), options);
}

IndexedImage render_text_rows(const sim::Snapshot& s, StoredRows rows, const RenderOptions& options) {
    return painted_image(s, rows.rows * s.char_height, StoredCellRows{rows, s.columns}, options);
}

PngRows text_stored_png_rows(const sim::Snapshot& s, StoredRows rows, const RenderOptions& options) {
    return painted_rows(s, rows.rows * s.char_height, StoredCellRows{rows, s.columns}, options);
}

}  // namespace render
