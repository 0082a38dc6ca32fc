#pragma once
// PC Screen Fonts, versions 1 and 2, plain or gzip-compressed: the fonts of
// the Linux console, to give a text screen its own characters.

#include <span>
#include <vector>

#include "import/art.h"

namespace import {

struct PsfFont {
    u8 height = 16;
    std::vector<u8> glyphs;  // one byte a line, `height` lines a glyph
    // For each glyph the characters it shows, when the font has a Unicode table.
    std::vector<std::vector<char32_t>> unicode;

    std::size_t count() const { return glyphs.size() / height; }
};

PsfFont read_psf(std::span<const u8> bytes);

// The font for text art: with a Unicode table the 256 characters of code
// page 437 (a character the font lacks stays empty), else the first 512 glyphs
// when the font has them, else the first 256.
ArtFont text_font(const PsfFont& font);

}  // namespace import
