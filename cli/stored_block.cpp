#include "cli/stored_block.h"

#include "import/palettes.h"
#include "import/to_screen.h"

namespace cli {

void use_palette(writer::StoredScreen& screen, const std::optional<import::Palette16>& colours) {
    const bool fonts = screen.block && screen.block->fonts;
    if (!colours && !fonts) {
        screen.block.reset();
        return;
    }
    if (!screen.block) screen.block.emplace();
    screen.block->palette = import::palette_image(colours.value_or(import::VGA_DEFAULT_PALETTE));
}

void use_font(writer::StoredScreen& screen, const import::ArtFont& font) {
    const std::size_t set_size = 256u * font.height;
    writer::FontSets sets;
    sets.height = font.height;
    sets.set0.assign(font.glyphs.begin(), font.glyphs.begin() + set_size);
    if (font.count() >= 512) sets.set1.emplace(font.glyphs.begin() + set_size, font.glyphs.begin() + 2 * set_size);
    if (!screen.block) screen.block.emplace();
    screen.block->fonts = sets;
}

bool complete_block(writer::StoredScreen& screen) {
    if (!screen.block || screen.block->palette) return false;
    if (!screen.block->fonts) {
        screen.block.reset();
        return false;
    }
    screen.block->palette = import::palette_image(import::VGA_DEFAULT_PALETTE);
    return true;
}

}  // namespace cli
