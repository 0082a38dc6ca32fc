#pragma once
// A whole screen file: MZ header, image banner, viewer region, ScreenHeader,
// optional FontPaletteBlock, compressed rows.

#include <array>
#include <vector>

#include "platform/types.h"
#include "writer/layout.h"
#include "writer/stored_screen.h"

namespace writer {

// Throws std::invalid_argument, with one line, for a screen the viewer
// cannot hold: inconsistent sizes, beyond its work area or its 64 KB segment.
std::vector<u8> build_screen_file(const StoredScreen& screen);

std::array<u8, MZ_HEADER_SIZE> mz_header(u16 pages);
std::array<u8, BANNER_SIZE> image_banner();
std::array<u8, SCREEN_HEADER_SIZE> screen_header_bytes(const StoredScreen& screen);
std::vector<u8> font_palette_block(const FontPaletteBlock& block);

}  // namespace writer
