// vitrine render of text art: drawn from its cells at any width and height
// the format allows, with the art options that make takes, in the look of
// the adapter that shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/art_files.h"
#include "cli/cli_run.h"
#include "pictures.h"

namespace {

using namespace cli_test;
using namespace render_cli_test;

// A SAUCE record of character data (ANSI) with a width and a font name.
std::vector<u8> ansi_sauce(std::vector<u8> content, u16 width, const std::string& font_name) {
    content = with_sauce(std::move(content), 1, 1, 0);
    // The SAUCE record is the last 128 bytes of the file. The pointer is taken after with_sauce
    // has returned the final content, and adding bytes later could invalidate it.
    u8* record = &content[content.size() - 128];
    // The width is stored low byte first: 4096 becomes 00h, 10h.
    record[96] = static_cast<u8>(width), record[97] = static_cast<u8>(width >> 8);
    // The name field is the last 22 bytes of the record, so a longer name would be written past
    // the end of content.
    std::copy(font_name.begin(), font_name.end(), record + 106);
    return content;
}

// SAUCE's flags: letter spacing in bits 1-2 (1: 8 dots, 2: 9), aspect ratio
// in bits 3-4 (1: a 4:3 monitor's stretched pixels).
constexpr u8 EIGHT_DOTS = 0x02, NINE_DOTS = 0x04, LEGACY_ASPECT = 0x08;
std::vector<u8> flagged_ansi(std::vector<u8> content, u8 flags) { return with_sauce(std::move(content), 1, 1, flags); }

// 2 x columns/2 in SAUCE: binary text of that width.
std::vector<u8> bin_sauce(std::vector<u8> content, u16 columns) { return with_sauce(std::move(content), 5, u8(columns / 2), 0); }

// A file to render and the size its picture must have in pixels. The options go into the command
// line as they stand, and the extension of file_name matters where they give no --type.
struct PictureCase {
    const char* name;
    const char* file_name;
    std::vector<u8> bytes;
    std::string options;
    unsigned width, height;
    std::string note = {};  // after "vitrine: note: FILE: "
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class ArtPicture : public Cli, public testing::WithParamInterface<PictureCase> {};

TEST_P(ArtPicture, HasTheSizeOfItsCells) {
    const PictureCase& c = GetParam();
    const std::string art = file(c.file_name, c.bytes);
    const Result r = run("render " + art + " " + c.options + " -o " + path("out.png"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // A case without a note demands that nothing at all is written to the error output, so an
    // unexpected note fails it too.
    EXPECT_EQ(r.err, c.note.empty() ? "" : "vitrine: note: " + art + ": " + c.note + "\n");
    const Pixels picture = read_pixels(path("out.png"));
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, ArtPicture,
    testing::Values(
        PictureCase{"bin_of_160_columns", "wide.bin", patterned_cells(160 * 30), "", 1440, 480,
                    "no adapter shows 160 columns: drawn as a VGA would draw them"},
        PictureCase{"bin_160_does_not_divide", "art.bin", patterned_cells(80 * 25), "", 720, 400},
        PictureCase{"bin_width_given", "art.bin", patterned_cells(80 * 25), "--width 40", 360, 800},
        PictureCase{"bin_132_in_sauce_svga_cells", "wide.bin", bin_sauce(patterned_cells(132 * 25), 132), "", 1056, 400},
        PictureCase{"bin_132_nine_dots", "wide.bin", bin_sauce(patterned_cells(132 * 25), 132), "--cell-width 9", 1188,
                    400},
        PictureCase{"ansi_eight_dots", "art.ans", ansi_rows(25), "--cell-width 8", 640, 400},
        PictureCase{"dotted_name", "mb-6.5.ans", ansi_rows(25), "", 720, 400},
        PictureCase{"sauce_eight_dots", "art.ans", flagged_ansi(ansi_rows(25), EIGHT_DOTS), "", 640, 400},
        PictureCase{"sauce_nine_dots_at_132", "wide.bin",
                    with_sauce(patterned_cells(132 * 25), 5, 66, NINE_DOTS), "", 1188, 400},
        PictureCase{"cell_width_over_sauce", "art.ans", flagged_ansi(ansi_rows(25), EIGHT_DOTS), "--cell-width 9", 720,
                    400},
        PictureCase{"sauce_legacy_aspect", "art.ans", flagged_ansi(ansi_rows(25), LEGACY_ASPECT), "", 720, 540},
        PictureCase{"sauce_eight_dots_legacy_aspect", "art.ans", flagged_ansi(ansi_rows(25), EIGHT_DOTS | LEGACY_ASPECT),
                    "", 640, 480},
        PictureCase{"short_ends_at_its_last_row", "short.ans", ansi_rows(10), "", 720, 160},
        PictureCase{"short_screen_is_25_rows", "short.ans", ansi_rows(10), "--screen", 720, 400},
        PictureCase{"rows_37_in_8x16", "art.ans", ansi_rows(37), "", 720, 37 * 16},
        PictureCase{"rows_37_screen_of_25", "art.ans", ansi_rows(37), "--screen", 720, 400},
        PictureCase{"rows_37_rows_50_chosen", "art.ans", ansi_rows(37), "--rows 50", 720, 37 * 8},
        PictureCase{"rows_37_rows_28_chosen", "art.ans", ansi_rows(37), "--rows 28 --screen", 720, 28 * 14},
        PictureCase{"rows_37_sauce_vga50", "art.ans", ansi_sauce(ansi_rows(37), 80, "IBM VGA50"), "", 720, 37 * 8},
        PictureCase{"rows_37_sauce_ega43_screen", "art.ans", ansi_sauce(ansi_rows(37), 80, "IBM EGA43"), "--screen",
                    720, 43 * 8},
        PictureCase{"font_of_8_lines", "art.ans", ansi_rows(25), "--font cp437-8x8", 720, 25 * 8},
        PictureCase{"ansi_4096_columns", "wide.ans", ansi_sauce(ansi_rows(1), 4096, ""), "", 4096 * 9, 16,
                    "no adapter shows 4096 columns: drawn as a VGA would draw them"},
        PictureCase{"type_given", "art.xyz", patterned_cells(80 * 25), "--type bin", 720, 400},
        // About 520 KB as a screen file, more than the 480 KB that DOS loads.
        PictureCase{"xbin_larger_than_a_screen_file", "huge.xb", xbin(80, 3200, 8, 256), "", 720, 3200 * 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, RenderTakesTheArtOptionsThatChangeColoursAndGlyphs) {
    std::vector<u8> bytes;
    // Two blanks with blinking set on blue: a blank has no dots, so the pixel at 0, 0 shows the
    // background alone.
    append_text(bytes, "\x1b[5;44m  \x1b[0m");
    // The upper half of the codes is where code pages 437 and 850 differ; ASCII text would look
    // much the same in both.
    for (unsigned c = 0x80; c < 0x100; ++c) bytes.push_back(static_cast<u8>(c));
    const std::string art = file("art.ans", bytes);
    ASSERT_EQ(run("render " + art + " -o " + path("plain.png")).exit_code, 0);
    ASSERT_EQ(run("render " + art + " --ice -o " + path("ice.png")).exit_code, 0);
    ASSERT_EQ(run("render " + art + " --font cp850 -o " + path("cp850.png")).exit_code, 0);
    const Pixels plain = read_pixels(path("plain.png")), ice = read_pixels(path("ice.png"));
    EXPECT_EQ(plain.at(0, 0), 0x0000AAu) << "attribute bit 7 blinks";
    // With iCE colours bit 7 adds 8 to the background, so blue, colour 1, turns into bright blue,
    // colour 9.
    EXPECT_EQ(ice.at(0, 0), 0x5555FFu) << "attribute bit 7 brightens the background";
    // Compares whole pictures, so a single differing glyph is enough to show that --font took
    // effect.
    EXPECT_NE(read_pixels(path("cp850.png")).rgb, plain.rgb);
}

TEST_F(Cli, RenderRefusesArtWiderThanItReads) {
    // One column more than the 4096 that the table above accepts. The width comes from the SAUCE
    // record, so a single short row of art is enough to reach the limit.
    const std::string art = file("wide.ans", ansi_sauce(ansi_rows(1), 4097, ""));
    const Result r = run("render " + art + " -o " + path("out.png"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + art + ": the art is 4097 columns wide; at most 4096 are read\n");
}

}  // namespace
