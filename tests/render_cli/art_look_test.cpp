// Art drawn from its cells looks as the viewer shows it: for each kind of
// text display, the picture of the cells in the look that render builds
// equals the one drawn in the look of the monitor of a simulated PC that
// runs the screen file make would write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/art_picture.h"
#include "import/display.h"
#include "import/to_screen.h"
#include "reader/screen_file_reader.h"
#include "render/png.h"
#include "sim/keyboard.h"
#include "sim/screen_file_run.h"
#include "sim/video/config.h"
#include "writer/screen_file.h"

namespace {

constexpr u8 LINE_GRAPHICS = 0x04;  // attribute mode: the ninth dot repeats the eighth for C0h-DFh

// One piece of art and the display it is meant for. second_set counts only with a font_height
// above 0, rows is passed on as the choice of screen rows, and an empty one leaves that to
// decide_display.
struct LookCase {
    const char* name;
    u16 width, height;
    u8 font_height;  // 0: none of the art's own
    bool second_set;  // 512 characters
    bool palette, ice;
    std::optional<u16> rows;
    const char* adapter;
};

// GoogleTest finds this by argument type and prints the case's name in place of the bytes of the
// struct.
void PrintTo(const LookCase& c, std::ostream* out) { *out << c.name; }

// Every character in every attribute, row after row.
import::TextArt art_of(const LookCase& c) {
    import::TextArt art;
    art.width = c.width;
    art.height = c.height;
    // Cells are pairs of character and attribute. Both values are cut to a byte, so the attributes
    // start again after 768 cells.
    for (unsigned i = 0; i < unsigned{c.width} * c.height; ++i) {
        art.cells.push_back(static_cast<u8>(i * 7));
        art.cells.push_back(static_cast<u8>(i / 3));
    }
    if (c.font_height) {
        art.font = import::ArtFont{c.font_height, {}};
        const unsigned glyphs = c.second_set ? 512 : 256;
        // i / 5 keeps the pattern from repeating every 256 bytes, which would make glyphs 0 and 16
        // of a 16-line font equal: byte 256 is 33h where byte 0 is 0.
        for (unsigned i = 0; i < glyphs * c.font_height; ++i) art.font->glyphs.push_back(static_cast<u8>(i * 37 + i / 5));
    }
    if (c.palette) {
        import::Palette16 colours;
        // The components stay within the DAC's six bits: red falls from 63 to 48, green rises to
        // 60 and blue to 30.
        for (u8 i = 0; i < 16; ++i) colours[i] = {static_cast<u8>(63 - i), static_cast<u8>(i * 4), static_cast<u8>(i * 2)};
        art.palette = colours;
    }
    art.ice = c.ice;
    return art;
}

class ArtLook : public testing::TestWithParam<LookCase> {};

// The same stored screen goes two ways: written to a file and run on the simulated PC, whose
// snapshot gives the look for the expected picture, and straight to art_png, which has to work out
// that look from the display alone.
TEST_P(ArtLook, EqualsTheMonitorOfTheViewer) {
    const LookCase& c = GetParam();
    const import::Piece piece{art_of(c)};
    const import::Display display = import::decide_display(piece, {.rows = c.rows});
    const writer::StoredScreen screen = import::stored_screen(piece, display);
    const std::vector<u8> file = writer::build_screen_file(screen);
    sim::ScreenFileRun run;
    run.file = file;
    run.machine.video = sim::video_preset(c.adapter);
    run.keys = {{sim::ENTER_KEY, std::nullopt}};
    const sim::RunShown shown = sim::run_screen_file(run);
    // Must stop the test on failure, as the snapshot is dereferenced below; the console text tells
    // why the program did not get that far.
    ASSERT_TRUE(shown.waiting) << shown.console;
    // The expected picture takes its rows from the finished file, so an error in writing or
    // reading them back shows as a difference too.
    const reader::ScreenFileInfo info = reader::read_screen_file(file);
    const render::StoredRows rows{info.rows_data, info.stored_rows()};
    EXPECT_EQ(cli::art_png(screen, display, info.stored_rows(), {}, {}),
              render::stored_rows_png(*shown.waiting, rows, {}));
    // Cells of the other width, as the VGA draws 8- and 9-dot cells.
    for (const unsigned cell_width : {9u, 8u}) {
        // Each width starts from a fresh copy of the viewer's look, so the changes for 9 dots do
        // not carry over to 8.
        sim::Snapshot viewer_look = *shown.waiting;
        viewer_look.char_width = static_cast<u8>(cell_width);
        // The width alone is not enough: this bit decides whether the ninth dot of C0h-DFh repeats
        // the eighth. The other bits stay, so 0Ch becomes 08h for 8 dots, still with blinking, and
        // remains 0Ch for 9.
        viewer_look.attribute_mode = static_cast<u8>((viewer_look.attribute_mode & ~LINE_GRAPHICS) |
                                                     (cell_width == 9 ? LINE_GRAPHICS : 0));
        const std::vector<u8> expected = render::stored_rows_png(viewer_look, rows, {});
        EXPECT_EQ(cli::art_png(screen, display, info.stored_rows(), {static_cast<u8>(cell_width)}, {}), expected)
            << cell_width << "-dot cells";
    }
}

// The empty braces leave the row count open; 28, 43 and 50 ask for it. The pieces 132 columns wide
// run on the svga preset, the narrower ones on vga. The names become test names, so they may hold
// only letters, digits and underscores, each used once.
INSTANTIATE_TEST_SUITE_P(
    Displays, ArtLook,
    testing::Values(LookCase{"plain_80x25", 80, 25, 0, false, false, false, {}, "vga"},
                    LookCase{"short_padded_to_80", 70, 10, 0, false, false, false, {}, "vga"},
                    LookCase{"tall_scrolls", 80, 60, 0, false, false, false, {}, "vga"},
                    LookCase{"forty_columns", 40, 25, 0, false, false, false, {}, "vga"},
                    LookCase{"rows_28", 80, 28, 0, false, false, false, 28, "vga"},
                    LookCase{"rows_43", 80, 43, 0, false, false, false, 43, "vga"},
                    LookCase{"rows_50", 80, 50, 0, false, false, false, 50, "vga"},
                    LookCase{"wide_132x25", 132, 25, 0, false, false, false, {}, "svga"},
                    LookCase{"wide_132x43", 132, 43, 0, false, false, false, 43, "svga"},
                    LookCase{"wide_132x50", 132, 50, 0, false, false, false, 50, "svga"},
                    LookCase{"font_8_lines", 80, 50, 8, false, false, false, {}, "vga"},
                    LookCase{"font_14_lines", 80, 28, 14, false, false, false, {}, "vga"},
                    LookCase{"font_19_lines", 80, 30, 19, false, false, false, {}, "vga"},
                    LookCase{"font_of_512", 80, 25, 16, true, false, false, {}, "vga"},
                    LookCase{"own_palette", 80, 25, 0, false, true, false, {}, "vga"},
                    LookCase{"ice", 80, 25, 0, false, false, true, {}, "vga"},
                    LookCase{"ice_palette_font", 80, 40, 16, false, true, true, {}, "vga"},
                    LookCase{"wide_font_ice", 132, 30, 16, false, true, true, {}, "svga"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
