#include "import/adf.h"

#include "import/error.h"
#include "import/sauce.h"
#include "record/bios_colours.h"

namespace import {

namespace {

constexpr std::size_t PALETTE_OFFSET = 1;
constexpr std::size_t FONT_OFFSET = PALETTE_OFFSET + 64 * 3;
constexpr std::size_t IMAGE_OFFSET = ADF_IMAGE_OFFSET;
static_assert(IMAGE_OFFSET == FONT_OFFSET + 256 * 16);
constexpr u16 ADF_WIDTH = 80;

// The palette holds the whole EGA set of DAC entries; the 16 text colours
// are the entries that the BIOS palette registers point at.
Palette16 text_colours(const u8* dac) {
    Palette16 palette;
    for (std::size_t i = 0; i < 16; ++i) {
        const u8* entry = dac + 3 * viewer::BIOS_PALETTE_REGISTERS[i];
        palette[i] = {static_cast<u8>(entry[0] & 0x3F), static_cast<u8>(entry[1] & 0x3F),
                      static_cast<u8>(entry[2] & 0x3F)};
    }
    return palette;
}

}  // namespace

TextArt read_adf(std::span<const u8> bytes) {
    std::span<const u8> content = bytes.first(split_sauce(bytes).content_end);
    if (content.size() < IMAGE_OFFSET) fail("the ADF file ends inside its palette and font");
    TextArt art = art_from_pairs(without_end_of_file(content.subspan(IMAGE_OFFSET)), ADF_WIDTH, "ADF file");
    art.palette = text_colours(content.data() + PALETTE_OFFSET);
    art.font = ArtFont{16, std::vector<u8>(content.begin() + FONT_OFFSET, content.begin() + IMAGE_OFFSET)};
    art.ice = true;
    return art;
}

}  // namespace import
