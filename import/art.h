#pragma once
// What the importers read, before it becomes a stored screen: a text art of
// character/attribute cells, or a graphics art of pixel values.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace import {

// One DAC colour, each component a 6-bit intensity (0-63).
struct Rgb {
    u8 r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
using Palette16 = std::array<Rgb, 16>;

// 256 or 512 character patterns of one height, `height` bytes each, the
// leftmost pixel in bit 7.
struct ArtFont {
    u8 height = 16;
    std::vector<u8> glyphs;
    std::size_t count() const { return glyphs.size() / height; }
};

struct TextArt {
    u16 width = 80;
    u16 height = 0;
    std::vector<u8> cells;  // character, attribute; row by row
    std::optional<Palette16> palette;
    std::optional<ArtFont> font;
    bool ice = false;       // attribute bit 7 is a bright background, not blink
    u8 letter_spacing = 0;  // 8 or 9 pixels; 0 when the art does not say
    bool legacy_aspect = false;  // its pixels as tall as a 4:3 monitor makes them
    std::string font_name;  // as SAUCE names it ("IBM VGA50"), or empty
    std::size_t merged_colours = 0;  // the colours that show, when more than 16 were merged into the palette
};

enum class GraphicsKind : u8 { cga_320x200, cga_640x200, hercules_720x348 };

struct GraphicsArt {
    GraphicsKind kind = GraphicsKind::cga_320x200;
    u8 colour_select = 0x30;  // CGA background, intensity and palette
    std::vector<u8> pixels;   // one value per pixel (0-3, or 0-1), row by row
};

u16 graphics_width(GraphicsKind kind);
u16 graphics_height(GraphicsKind kind);

// Text art is read up to this width, as wide as pictures of it take; text
// screens have at most MAX_SCREEN_COLUMNS.
constexpr u16 MAX_ART_WIDTH = 4096;
constexpr u16 MAX_SCREEN_COLUMNS = 132;

// Refuses an art width that is not read (0 or beyond 4,096 columns).
void check_art_width(unsigned width);

// An empty cell: a space in light grey on black.
constexpr u8 BLANK_CHAR = 0x20;
constexpr u8 BLANK_ATTR = 0x07;

// Cells of width x height blank cells, filled from `pairs` (character,
// attribute bytes) up to their end; a dangling odd byte is left out.
std::vector<u8> cells_from_pairs(const u8* pairs, std::size_t size, u16 width, u16 height);

// Text art `width` columns wide from character/attribute pairs, the last row
// filled up with blanks. `what` names the source in messages ("BIN file").
TextArt art_from_pairs(std::span<const u8> pairs, unsigned width, const std::string& what);

// Pairs without the end-of-file character that comes before SAUCE: it is
// recognised by the odd length it gives.
std::span<const u8> without_end_of_file(std::span<const u8> pairs);

}  // namespace import
