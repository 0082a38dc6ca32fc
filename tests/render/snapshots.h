#pragma once
// Snapshots made by hand, as the adapter models would fill them.

#include <ostream>
#include <vector>

#include "sim/video/snapshot.h"
#include "render/image.h"

namespace snapshots {

using sim::ScreenKind;
using sim::Snapshot;

inline Snapshot text(unsigned columns, unsigned rows, u8 char_width, u8 char_height) {
    Snapshot s;
    s.visible = true;
    s.kind = ScreenKind::text;
    s.mode = 3;
    s.columns = static_cast<u16>(columns);
    s.rows = static_cast<u16>(rows);
    s.char_width = char_width;
    s.char_height = char_height;
    s.video.assign(Snapshot::VIDEO_BYTES, 0);
    return s;
}

// A VGA in a text mode: identity palette, DAC entry e = (e, 63 - e, e / 2)
// six-bit, empty font blocks.
inline Snapshot vga_text(unsigned columns, unsigned rows, u8 char_width, u8 char_height) {
    Snapshot s = text(columns, rows, char_width, char_height);
    for (u8 i = 0; i < 16; ++i) s.attribute_palette[i] = i;
    s.attribute_mode = 0x0C;
    s.dac.resize(768);
    for (unsigned e = 0; e < 256; ++e) {
        s.dac[3 * e] = static_cast<u8>(e & 0x3F);
        s.dac[3 * e + 1] = static_cast<u8>(63 - (e & 0x3F));
        s.dac[3 * e + 2] = static_cast<u8>((e & 0x3F) / 2);
    }
    s.font_block0.assign(Snapshot::FONT_BLOCK_BYTES, 0);
    s.font_block1.assign(Snapshot::FONT_BLOCK_BYTES, 0);
    return s;
}

inline Snapshot mda_text() {
    Snapshot s = text(80, 25, 9, 14);
    s.mode = 7;
    s.monochrome = true;
    s.video_segment = 0xB000;
    return s;
}

inline Snapshot graphics(ScreenKind kind, unsigned columns, unsigned rows, u8 mode) {
    Snapshot s;
    s.visible = true;
    s.kind = kind;
    s.mode = mode;
    s.columns = static_cast<u16>(columns);
    s.rows = static_cast<u16>(rows);
    s.monochrome = kind == ScreenKind::hercules;
    s.video_segment = kind == ScreenKind::hercules ? 0xB000 : 0xB800;
    s.video.assign(Snapshot::VIDEO_BYTES, 0);
    return s;
}

inline void put(Snapshot& s, unsigned row, unsigned column, u8 character, u8 attribute) {
    const unsigned offset = s.display_start + 2 * (row * s.columns + column);
    s.video[offset % Snapshot::VIDEO_BYTES] = character;
    s.video[(offset + 1) % Snapshot::VIDEO_BYTES] = attribute;
}

// Character c's pattern in a font block of the font plane (32-byte slots).
inline void glyph(std::vector<u8>& block, u8 character, std::initializer_list<u8> lines) {
    unsigned i = character * 32u;
    for (u8 line : lines) block[i++] = line;
}

constexpr render::Rgb rgb(u32 value) {
    return {static_cast<u8>(value >> 16), static_cast<u8>(value >> 8), static_cast<u8>(value)};
}

}  // namespace snapshots

namespace render {
inline void PrintTo(const Rgb& c, std::ostream* out) {
    *out << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}
}  // namespace render
