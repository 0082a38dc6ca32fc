// Tall pieces whose rows after the first screen are in row blocks, read
// through DOS from the screen file itself, in Debian's DOSBox on its VGA
// machines: an 80 x 4641 XBin with a font and a piece of 20,000 rows, both
// of our own making, scroll to the end and back, and video memory holds the
// rows of the window the keys leave, from the CRTC's start address 0.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "dosbox.h"
#include "import/to_screen.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "run_folder.h"
#include "support/real_art.h"
#include "support/stored_screens.h"
#include "writer/screen_export.h"
#include "writer/layout.h"
#include "writer/screen_file.h"

namespace dos_tests {
namespace {

constexpr u16 KEY_END = 0x4F00;
constexpr u16 KEY_HOME = 0x4700;
constexpr u16 KEY_PAGE_UP = 0x4900;
constexpr u16 KEY_UP = 0x4800;
constexpr u16 FIRST_KEY_TICK = 40;
constexpr u16 KEY_GAP = 8;

// The piece as `make` gets it from an XBin: 80 columns, its own 16-line
// font and palette, shown 25 rows at a time.
writer::StoredScreen xbin_piece(u16 rows) {
    writer::StoredScreen s = writer::text_screen(80, rows, testing_support::art_cells(80, rows, 11, false));
    s.rows = 25;
    s.extension = writer::Extension{false, rows};
    s.block = writer::FontPaletteBlock{testing_support::patterned_palette(), testing_support::patterned_fonts(16, false)};
    writer::StoredScreen made = import::screen_of_art("TALL.XB", writer::xbin_file(s));
    made.extension->row_blocks = true;
    return made;
}

writer::StoredScreen ansi_like_piece(u16 rows) {
    writer::StoredScreen s = writer::text_screen(80, rows, testing_support::art_cells(80, rows, 12, false));
    s.rows = 25;
    s.extension = writer::Extension{false, rows};
    s.extension->row_blocks = true;
    return s;
}

// The first cell where video memory differs from rows top.. of the piece.
std::string window_difference(const std::vector<u8>& video, const writer::StoredScreen& s, std::size_t top) {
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

std::vector<ScheduledKey> keys_at(std::vector<u16> keys) {
    std::vector<ScheduledKey> scheduled;
    for (std::size_t i = 0; i < keys.size(); ++i)
        scheduled.push_back({static_cast<u16>(FIRST_KEY_TICK + KEY_GAP * i), keys[i]});
    return scheduled;
}

struct Case {
    const char* machine;
    bool xbin;       // else the 20,000-row piece
    bool comes_back; // End, Home, End, PgUp, Up; else End alone
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.machine; }

class RowBlockFileInDosbox : public InRunFolder<Case> {};

TEST_P(RowBlockFileInDosbox, ScrollsToTheEndAndBackThroughItsOwnFile) {
    const Case& c = GetParam();
    const writer::StoredScreen screen = c.xbin ? xbin_piece(4641) : ansi_like_piece(20000);
    const std::vector<u8> file = writer::build_screen_file(screen);
    ASSERT_NE(file[writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, ext_flags)] & viewer::EXT_STREAMED, 0) << "the blocks stream";
    const std::size_t end = screen.stored_rows() - screen.rows;
    const std::vector<ScheduledKey> keys =
        c.comes_back ? keys_at({KEY_END, KEY_HOME, KEY_END, KEY_PAGE_UP, KEY_UP, 0x2D78}) : keys_at({KEY_END, 0x2D78});
    const std::size_t top = c.comes_back ? end - screen.rows - 1 : end;
    const DosboxRun run = run_in_dosbox({c.machine, file, " /F", keys}, folder_);
    const HarnessDump& dump = run.dump;
    ASSERT_EQ(dump.exec_error, 0);
    EXPECT_EQ(dump.exit_code(), 0);
    EXPECT_EQ(dump.keys_delivered, keys.size());
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(dump.crt_start_after, 0);
    EXPECT_EQ(window_difference(dump.after.video, screen, top), "");
}

INSTANTIATE_TEST_SUITE_P(Pieces, RowBlockFileInDosbox,
                         ::testing::Values(Case{"vgaonly", true, true}, Case{"svga_s3", true, false},
                                           Case{"vgaonly", false, false}, Case{"svga_s3", false, true}),
                         [](const auto& info) {
                             return fmt::format("{}_{}_{}", info.param.machine, info.param.xbin ? "xbin_4641" : "rows_20000",
                                                info.param.comes_back ? "end_and_back" : "end");
                         });

}  // namespace
}  // namespace dos_tests
