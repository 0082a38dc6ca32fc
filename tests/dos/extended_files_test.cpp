// Extended screen files under DOS, in Debian's DOSBox on each machine type: a
// tall piece scrolled by keys leaves the rows expected in video memory, iCE
// colours switch blinking off, and the entry display comes back at exit.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dosbox.h"
#include "run_folder.h"
#include "support/real_art.h"
#include "support/stored_screens.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

namespace fs = std::filesystem;

constexpr u16 PIECE_ROWS = 100;
constexpr u16 DISPLAY_ROWS = 25;
constexpr u16 KEY_PAGE_DOWN = 0x5100;
constexpr u16 KEY_UP = 0x4800;
constexpr u16 KEY_X = 0x2D78;
// Past every drawing path and the first tick of waiting (screen_files_test.cpp).
constexpr u16 FIRST_KEY_TICK = 40;
constexpr u8 BLINK_BIT = 0x08;        // attribute mode control
constexpr u8 CGA_BLINK_BIT = 0x20;    // mode control, BIOS byte 0065h

// 80 x 100 rows of art, shown 25 at a time; iCE colours or blinking.
writer::StoredScreen tall_screen(bool ice) {
    writer::StoredScreen s = writer::text_screen(80, PIECE_ROWS, testing_support::art_cells(80, PIECE_ROWS, 5, ice));
    s.rows = DISPLAY_ROWS;
    s.extension = writer::Extension{ice, PIECE_ROWS};
    return s;
}

// PgDn twice, then Up: the window starts at row 49.
const std::vector<ScheduledKey> SCROLL_KEYS = {
    {FIRST_KEY_TICK, KEY_PAGE_DOWN}, {FIRST_KEY_TICK + 6, KEY_PAGE_DOWN}, {FIRST_KEY_TICK + 12, KEY_UP},
    {FIRST_KEY_TICK + 18, KEY_X}};
constexpr u16 SCROLLED_TOP = 2 * DISPLAY_ROWS - 1;

// The first cell where video memory differs from rows top.. of the piece.
std::string window_difference(const std::vector<u8>& video, const writer::StoredScreen& s, u16 top) {
    const std::size_t width = s.row_bytes;
    for (std::size_t row = 0; row < s.rows; ++row)
        for (std::size_t column = 0; column < width; ++column) {
            const u8* stored = s.rows_data.data() + (top + row) * 2 * width;
            const std::size_t at = (row * width + column) * 2;
            if (video.at(at) != stored[column] || video.at(at + 1) != stored[width + column])
                return fmt::format("row {} column {}: video {:02X}h {:02X}h, piece row {}: {:02X}h {:02X}h", row, column,
                                   video[at], video[at + 1], top + row, stored[column], stored[width + column]);
        }
    return "";
}

// Blinking as the adapter's registers have it after the run; an EGA's
// attribute registers cannot be read back (its screenshot shows the colours).
std::optional<bool> blinks(const HarnessDump& dump) {
    if (dump.vga) return (dump.after.attributes.at(0x10) & BLINK_BIT) != 0;
    if (dump.ega_or_vga) return std::nullopt;
    return (dump.after.bios_byte(0x65) & CGA_BLINK_BIT) != 0;
}

void expect_entry_state_back(const HarnessDump& dump) {
    EXPECT_EQ(dump.after.mode(), dump.before.mode());
    EXPECT_EQ(dump.after.columns(), dump.before.columns());
    EXPECT_EQ(dump.after.bios_byte(0x65), dump.before.bios_byte(0x65)) << "mode control";
    EXPECT_EQ(dump.after.attributes, dump.before.attributes);
    EXPECT_EQ(dump.after.bios_word(0x60), dump.before.bios_word(0x60)) << "cursor shape";
    EXPECT_NE(blinks(dump), false) << "blinking is back";
}

// The first cell of block 0 whose lines of the character height differ; the
// lines below them show nothing.
std::string font_difference(const Display& after, const Display& before, std::size_t height) {
    for (std::size_t c = 0; c < 256; ++c)
        for (std::size_t line = 0; line < height; ++line)
            if (after.font_plane.at(c * 32 + line) != before.font_plane.at(c * 32 + line))
                return fmt::format("character {} line {}", c, line);
    return "";
}

struct Case {
    const char* machine;
    bool ice;
    bool left_showing;  // /F: the screen stays as the keys left it
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.machine; }

class ExtendedFileInDosbox : public InRunFolder<Case> {};

TEST_P(ExtendedFileInDosbox, ScrollsByKeysAndGivesTheEntryStateBack) {
    const Case& c = GetParam();
    const writer::StoredScreen screen = tall_screen(c.ice);
    const DosboxRun run =
        run_in_dosbox({c.machine, writer::build_screen_file(screen), c.left_showing ? " /F" : "", SCROLL_KEYS}, folder_);
    const HarnessDump& dump = run.dump;
    ASSERT_EQ(dump.exec_error, 0);
    EXPECT_EQ(dump.exit_code(), 0);
    EXPECT_EQ(dump.keys_delivered, SCROLL_KEYS.size());
    EXPECT_EQ(run.output, "");
    if (!c.left_showing) return expect_entry_state_back(dump);
    EXPECT_EQ(window_difference(dump.after.video, screen, SCROLLED_TOP), "");
    if (const std::optional<bool> blinking = blinks(dump)) {
        EXPECT_EQ(*blinking, !c.ice);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, ExtendedFileInDosbox,
    ::testing::Values(Case{"hercules", false, true}, Case{"cga", true, true}, Case{"ega", true, true},
                      Case{"vgaonly", true, true}, Case{"svga_s3", false, true}, Case{"hercules", true, false},
                      Case{"cga", true, false}, Case{"ega", true, false}, Case{"vgaonly", true, false},
                      Case{"svga_s3", true, false}),
    [](const auto& info) {
        return fmt::format("{}_{}_{}", info.param.machine, info.param.ice ? "ice" : "blinking",
                           info.param.left_showing ? "scrolled" : "restored");
    });

// The entry mode matches, so no mode is set; the stored 16-line font then
// makes 21 rows on the entry's 350 lines, the geometry is refused, and the
// restore must still give the entry mode, rows and font back.
class FontRefusalInDosbox : public InRunFolderOnly {};

TEST_F(FontRefusalInDosbox, GivesTheEntryDisplayBack) {
    writer::StoredScreen screen = writer::text_screen(80, DISPLAY_ROWS, testing_support::art_cells(80, DISPLAY_ROWS, 5, false));
    screen.extension = writer::Extension{};
    screen.block = writer::FontPaletteBlock{testing_support::patterned_palette(), testing_support::patterned_fonts(16, false)};
    DosboxJob job{"vgaonly", writer::build_screen_file(screen), "", {}};
    job.entry_350_lines = true;
    const DosboxRun run = run_in_dosbox(job, folder_);
    const HarnessDump& dump = run.dump;
    ASSERT_EQ(dump.exec_error, 0);
    EXPECT_EQ(dump.exit_code(), 255);
    EXPECT_EQ(run.output, fmt::format("\r{}: Screen requires 80x25 color resolution (BIOS mode 03h)\r\n", SCREEN_FILE_NAME));
    ASSERT_EQ(dump.before.bios_word(0x85), 14) << "the entry has 350 lines";
    expect_entry_state_back(dump);
    EXPECT_EQ(dump.after.last_row(), dump.before.last_row());
    EXPECT_EQ(dump.after.bios_word(0x85), dump.before.bios_word(0x85)) << "character height";
    EXPECT_EQ(font_difference(dump.after, dump.before, 14), "");
    EXPECT_EQ(dump.after.cursor_row(), 1);
}

}  // namespace
}  // namespace dos_tests
