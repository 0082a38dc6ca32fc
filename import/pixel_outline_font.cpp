#include "import/pixel_outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

#include "import/error.h"

namespace import {
namespace {

constexpr unsigned GRID = 8;          // design pixels across and down a character
constexpr unsigned CELL_HEIGHT = 16;  // each design row twice
constexpr unsigned SAMPLE_PPEM = 64;  // pixels per em while sampling: a few per design pixel

// FreeType's 26.6 fixed point.
double pixels(FT_Pos value) { return static_cast<double>(value) / 64.0; }

bool latin1_glyph(unsigned byte) { return (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0; }

struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle)) fail("FreeType cannot start");
    }
    ~Library() { FT_Done_FreeType(handle); }
};

struct Face {
    FT_Face handle = nullptr;
    Face(const Library& library, std::span<const u8> bytes) {
        if (FT_New_Memory_Face(library.handle, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &handle))
            fail("not a font FreeType reads");
    }
    ~Face() { FT_Done_Face(handle); }
};

bool inked(const FT_Bitmap& bitmap, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(bitmap.width) || y >= static_cast<int>(bitmap.rows)) return false;
    return bitmap.buffer[y * bitmap.pitch + x / 8] & (0x80 >> (x % 8));
}

// The 8 rows of one character, a bit a design pixel, leftmost in bit 7.
std::array<u8, GRID> design_rows(FT_Face face, unsigned byte, double column, double row, double ascender) {
    std::array<u8, GRID> rows{};
    if (!latin1_glyph(byte) || FT_Load_Char(face, byte, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        return rows;
    const FT_GlyphSlot glyph = face->glyph;
    for (unsigned r = 0; r < GRID; ++r)
        for (unsigned c = 0; c < GRID; ++c) {
            const int x = static_cast<int>((c + 0.5) * column) - glyph->bitmap_left;
            // Down from the bitmap's top; a design row may be inked in either
            // half, the other left as a gap.
            const double top = ascender - glyph->bitmap_top;
            const int upper = static_cast<int>(r * row + row / 4 - top);
            const int lower = static_cast<int>(r * row + 3 * row / 4 - top);
            if (inked(glyph->bitmap, x, upper) || inked(glyph->bitmap, x, lower)) rows[r] |= static_cast<u8>(0x80 >> c);
        }
    return rows;
}

}  // namespace

ArtFont read_pixel_outline_font(std::span<const u8> bytes) {
    const Library library;
    const Face face(library, bytes);
    if (FT_Set_Pixel_Sizes(face.handle, 0, SAMPLE_PPEM) || FT_Load_Char(face.handle, 'M', FT_LOAD_DEFAULT))
        fail("the font has no M to measure its cell by");
    const FT_Size_Metrics& metrics = face.handle->size->metrics;
    const double column = pixels(face.handle->glyph->advance.x) / GRID;
    const double row = pixels(metrics.ascender - metrics.descender) / GRID;
    const double ascender = pixels(metrics.ascender);
    ArtFont font{CELL_HEIGHT, std::vector<u8>(256u * CELL_HEIGHT)};
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::array<u8, GRID> rows = design_rows(face.handle, byte, column, row, ascender);
        for (unsigned r = 0; r < GRID; ++r)
            font.glyphs[byte * CELL_HEIGHT + 2 * r] = font.glyphs[byte * CELL_HEIGHT + 2 * r + 1] = rows[r];
    }
    return font;
}

}  // namespace import
