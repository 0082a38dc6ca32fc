#include "import/pcboard.h"

#include "fixtures.h"
#include "import/detect.h"

namespace {

using fixtures::bytes;
using fixtures::cell;
using fixtures::with_sauce;

TEST(PcBoard, ColourCodesSetBackgroundThenForeground) {
    const import::TextArt art = import::read_pcboard(bytes("@X1FHi@X4EY\r\nZ@XzzQ"));
    EXPECT_EQ(art.width, 80);
    EXPECT_EQ(art.height, 2);
    EXPECT_EQ(cell(art, 0, 0), std::make_pair(u8{'H'}, u8{0x1F}));
    EXPECT_EQ(cell(art, 0, 1), std::make_pair(u8{'i'}, u8{0x1F}));
    EXPECT_EQ(cell(art, 0, 2), std::make_pair(u8{'Y'}, u8{0x4E}));
    EXPECT_EQ(cell(art, 1, 0), std::make_pair(u8{'Z'}, u8{0x4E}));
    // Not hex digits: the text as it is.
    EXPECT_EQ(cell(art, 1, 1), std::make_pair(u8{'@'}, u8{0x4E}));
    EXPECT_EQ(cell(art, 1, 6), std::make_pair(import::BLANK_CHAR, import::BLANK_ATTR));
}

// Every bit of both digits is the attribute's, bit 3 of the background (blink
// or iCE brightness) among them.
TEST(PcBoard, EachColourCodeIsTheAttribute) {
    const struct {
        const char* code;
        u8 attribute;
    } cases[] = {
        {"@X07", 0x07}, {"@X70", 0x70}, {"@X8F", 0x8F}, {"@XF0", 0xF0}, {"@Xc9", 0xC9}, {"@XaB", 0xAB}, {"@X00", 0x00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cell(import::read_pcboard(bytes(std::string(c.code) + "x")), 0, 0),
                  std::make_pair(u8{'x'}, c.attribute))
            << c.code;
}

TEST(PcBoard, ClearPositionTabAndEndOfFile) {
    const import::TextArt art = import::read_pcboard(bytes("gone@CLS@a@POS:10@b\tc\x1A" "after"));
    EXPECT_EQ(art.height, 1);
    EXPECT_EQ(cell(art, 0, 0).first, 'a');
    EXPECT_EQ(cell(art, 0, 9).first, 'b');
    EXPECT_EQ(cell(art, 0, 10).first, ' ');
    EXPECT_EQ(cell(art, 0, 16).first, 'c');
    EXPECT_EQ(cell(art, 0, 17).first, ' ');
}

TEST(PcBoard, WidthFromTheOptionOrSauceAndWrapping) {
    EXPECT_EQ(import::read_pcboard(bytes("abcde"), u16{4}).height, 2);
    const std::vector<u8> wide = with_sauce(bytes("@X07x"), {.data_type = 1, .file_type = 4, .tinfo1 = 132});
    EXPECT_EQ(import::read_pcboard(wide).width, 132);
}

TEST(PcBoard, DetectedByItsCodesItsSauceTypeOrItsExtension) {
    EXPECT_EQ(import::detect_source_type("art", bytes("@X0FHello")), import::SourceType::pcboard);
    EXPECT_EQ(import::detect_source_type("art", bytes("@CLS@Hello")), import::SourceType::pcboard);
    EXPECT_EQ(import::detect_source_type("art", with_sauce(bytes("Hello"), {.data_type = 1, .file_type = 4})),
              import::SourceType::pcboard);
    EXPECT_EQ(import::detect_source_type("ART.PCB", bytes("Hello")), import::SourceType::pcboard);
    EXPECT_EQ(import::detect_source_type("art", bytes("@Xno")), std::nullopt);
}

}  // namespace
