#include "writer/screen_export.h"

#include <stdexcept>

#include "writer/bytes.h"
#include "writer/layout.h"
#include "writer/xbin_header.h"

namespace writer {
namespace {

// What a VGA's BIOS loads for text of these rows on 400 scan lines.
u8 bios_font_height(u16 rows) { return rows <= 25 ? 16 : rows <= 28 ? 14 : 8; }

std::vector<u8> text_cells(const StoredScreen& screen) {
    const std::size_t width = screen.row_bytes;
    if (screen.rows_data.size() != screen.stored_rows() * 2 * width)
        throw std::invalid_argument("the screen's rows do not match its geometry");
    std::vector<u8> cells;
    cells.reserve(screen.rows_data.size());
    for (std::size_t row = 0; row < screen.stored_rows(); ++row) {
        const u8* stored = screen.rows_data.data() + row * 2 * width;
        for (std::size_t column = 0; column < width; ++column) {
            cells.push_back(stored[column]);
            cells.push_back(stored[width + column]);
        }
    }
    return cells;
}

void append_palette(std::vector<u8>& out, const PaletteImage& palette) {
    for (u8 value : palette.attribute) {
        const std::size_t entry = 3u * (value & 0x3F);
        for (std::size_t i = 0; i < 3; ++i) out.push_back(palette.dac[entry + i] & 0x3F);
    }
}

}  // namespace

std::vector<u8> raw_dump(const StoredScreen& screen) {
    return screen.screen_type == viewer::SCREEN_TEXT ? text_cells(screen) : screen.rows_data;
}

std::vector<u8> xbin_file(const StoredScreen& screen) {
    if (screen.screen_type != viewer::SCREEN_TEXT)
        throw std::invalid_argument("a graphics screen has no XBin form: extract it as png or raw");
    const PaletteImage* palette = screen.block && screen.block->palette ? &*screen.block->palette : nullptr;
    const FontSets* fonts = screen.block && screen.block->fonts ? &*screen.block->fonts : nullptr;
    u8 flags = 0;
    if (palette) flags |= XBIN_PALETTE;
    if (fonts) flags |= XBIN_FONT;
    if (fonts && fonts->set1) flags |= XBIN_512_CHARACTERS;
    if (screen.extension && screen.extension->ice) flags |= XBIN_NON_BLINK;

    std::vector<u8> out(XBIN_SIGNATURE.begin(), XBIN_SIGNATURE.end());
    append16(out, screen.row_bytes);
    append16(out, screen.stored_rows());
    out.push_back(fonts ? fonts->height : bios_font_height(screen.rows));
    out.push_back(flags);
    if (palette) append_palette(out, *palette);
    if (fonts) {
        append(out, fonts->set0);
        if (fonts->set1) append(out, *fonts->set1);
    }
    append(out, text_cells(screen));
    return out;
}

}  // namespace writer
