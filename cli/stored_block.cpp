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
