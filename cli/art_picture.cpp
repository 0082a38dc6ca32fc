#include "cli/art_picture.h"

#include <algorithm>

#include "import/palettes.h"
#include "import/to_screen.h"
#include "record/sizes.h"
#include "sim/video/rom_fonts.h"

namespace cli {
namespace {

constexpr u8 BLINKING = 0x08;       // attribute mode: bit 7 blinks rather than brightens
constexpr u8 LINE_GRAPHICS = 0x04;  // attribute mode: the ninth dot repeats the eighth for C0h-DFh
constexpr u8 SECOND_SET = 0x04;     // character map select: attribute bit 3 picks block 1
constexpr u8 PLANES_OF_SET = 0x07;  // colour plane enable: bit 3 picks the font, not the intensity

// Packed patterns of `height` bytes a character into the font plane's slots.
std::vector<u8> font_block(std::span<const u8> glyphs, u8 height) {
    std::vector<u8> block(sim::Snapshot::FONT_BLOCK_BYTES);
    for (std::size_t c = 0; c < 256; ++c)
        std::copy_n(glyphs.begin() + c * height, height, block.begin() + c * viewer::FONT_SLOT_BYTES);
    return block;
}

// The ROM font the BIOS loads for the mode's rows: 8 x 16 for 25, 8 x 14
// for 28, 8 x 8 for 43 and 50.
u8 rom_height(u16 rows) { return rows == 25 ? 16 : rows == 28 ? 14 : 8; }

}  // namespace

sim::Snapshot text_look(const writer::StoredScreen& screen, const import::Display& d, const ArtLook& look) {
    sim::Snapshot s;
    s.visible = true;
    s.kind = sim::ScreenKind::text;
    s.mode = d.mode;
    s.columns = d.columns;
    s.rows = d.rows;
    s.char_width = look.cell_width.value_or(d.columns == import::MAX_SCREEN_COLUMNS ? 8 : 9);
    s.blink = !d.ice;
    s.attribute_mode = static_cast<u8>((d.ice ? 0 : BLINKING) | (s.char_width == 9 ? LINE_GRAPHICS : 0));
    s.video.assign(sim::Snapshot::VIDEO_BYTES, 0);
    const bool has_block = screen.block.has_value();
    const writer::PaletteImage palette = has_block && screen.block->palette
                                             ? *screen.block->palette
                                             : import::palette_image(import::VGA_DEFAULT_PALETTE);
    std::copy(palette.attribute.begin(), palette.attribute.end(), s.attribute_palette.begin());
    s.overscan = palette.overscan;
    s.dac.assign(palette.dac.begin(), palette.dac.end());
    if (has_block && screen.block->fonts) {
        const writer::FontSets& fonts = *screen.block->fonts;
        s.char_height = fonts.height;
        s.font_block0 = font_block(fonts.set0, fonts.height);
        if (fonts.set1) {
            s.font_block1 = font_block(*fonts.set1, fonts.height);
            s.char_map_select = SECOND_SET;
            s.colour_plane_enable = PLANES_OF_SET;
        }
    } else {
        s.char_height = rom_height(d.rows);
        s.font_block0 = font_block(sim::rom_font(s.char_height), s.char_height);
    }
    return s;
}

std::vector<u8> art_png(const writer::StoredScreen& screen, const import::Display& display, unsigned rows,
                        const ArtLook& look, const render::PngOptions& options) {
    const sim::Snapshot s = text_look(screen, display, look);
    return render::stored_rows_png(s, {screen.rows_data, rows}, {}, options);
}

}  // namespace cli
