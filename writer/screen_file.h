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

// DOS loads a screen file whole; one of this size leaves room for the
// viewer's blocks in 640 KB. A file whose row blocks stream is bound by its
// load image alone.
constexpr std::size_t MAX_SCREEN_FILE = 480 * 1024;
// A file with row blocks whose pages (from the MZ header on) would pass this
// many bytes with them keeps them in the file and reads them through DOS.
constexpr std::size_t MAX_IMAGE_WITH_BLOCKS = 13 * 1024;

// The extension's fields that say where the file's parts lie.
struct ExtensionPlaces {
    u32 index_offset = 0;      // segment offset of the row or block index, 0 without one
    u16 module_paragraph = 0;  // where the viewer's module lies, 0 without one
    u8 flags = 0;              // EXT_BLOCKS or EXT_PLAYS, EXT_STREAMED
    u32 block_stamp = 0;
    u16 cache_offset = 0;
    u16 buffer_offset = 0;
    u16 first_screen_offset = 0;
};

std::array<u8, MZ_HEADER_SIZE> mz_header(u16 pages);
std::array<u8, BANNER_SIZE> image_banner();
std::array<u8, SCREEN_HEADER_SIZE> screen_header_bytes(const StoredScreen& screen, const ExtensionPlaces& places = {});
std::vector<u8> font_palette_block(const FontPaletteBlock& block);

}  // namespace writer
