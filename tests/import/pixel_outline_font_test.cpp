#include "import/pixel_outline_font.h"

#include "files/whole_file.h"
#include "fixtures.h"

namespace {

// Debian's fonts-amiga, which scripts/setup installs.
const char* const AMIGA_FONT = "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf";

std::vector<u8> glyph(const import::ArtFont& font, u8 character) {
    return {font.glyphs.begin() + character * 16, font.glyphs.begin() + (character + 1) * 16};
}

TEST(PixelOutlineFont, TopazInCellsOfEightBySixteen) {
    const import::ArtFont font = import::read_pixel_outline_font(files::read_file(AMIGA_FONT));
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.count(), 256u);
    // Each design row twice: H is .##..##. with a bar across its middle.
    EXPECT_EQ(glyph(font, 'H'), (std::vector<u8>{0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x7E, 0x7E, 0x66, 0x66, 0x66,
                                                 0x66, 0x66, 0x66, 0x00, 0x00}));
    // g reaches below the baseline into the cell's last rows.
    EXPECT_NE(glyph(font, 'g')[15], 0);
    // Bytes that ISO 8859-1 leaves to control codes, and the space, are blank.
    for (u8 c : {u8{0x00}, u8{0x1B}, u8{0x7F}, u8{0x85}, u8{0x9F}, u8{' '}})
        EXPECT_EQ(glyph(font, c), std::vector<u8>(16, 0)) << int(c);
    EXPECT_NE(glyph(font, 0xE9), std::vector<u8>(16, 0));  // é
}

TEST(PixelOutlineFont, RefusesWhatIsNoFont) {
    EXPECT_EQ(fixtures::error_of([] { import::read_pixel_outline_font(fixtures::bytes("not a font")); }),
              "not a font FreeType reads");
}

}  // namespace
