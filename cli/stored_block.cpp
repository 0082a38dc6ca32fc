#include "cli/stored_block.h"

#include "import/palettes.h"
#include "import/to_screen.h"

namespace cli {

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
