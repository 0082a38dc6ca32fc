// Art as art packs hold it, of our own making: make stores the whole piece,
// extract gives back every cell, and show, with PgDn, End, PgUp and Home,
// shows the rows that a reader expects at each key wait.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/real_art.h"
#include "reader/screen_file_reader.h"

namespace {

using namespace cli_test;
using testing_support::RealArt;

struct ArtCase {
    const char* name;
    RealArt art;
    std::string options;
    const char* adapter;  // one that shows it
    u16 display_rows;
    u8 mode;
    bool ice;
};

void PrintTo(const ArtCase& c, std::ostream* out) { *out << c.name; }

// The piece's cells padded with blank rows to the display's height.
std::vector<u8> stored_cells(const ArtCase& c) {
    std::vector<u8> cells = c.art.cells;
    for (std::size_t row = c.art.rows; row < c.display_rows; ++row)
        for (std::size_t column = 0; column < c.art.columns; ++column) cells.push_back(0x20), cells.push_back(0x07);
    return cells;
}

class RealArtFiles : public Cli, public testing::WithParamInterface<ArtCase> {};

TEST_P(RealArtFiles, RoundTripWholeAndScrollAsAReaderExpects) {
    const ArtCase& c = GetParam();
    const std::string art = file(c.art.name, c.art.bytes), screen = path("ART.EXE");
    const Result made = run("make " + art + " " + c.options + " -o " + screen);
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const reader::ScreenFileInfo info = reader::read_screen_file(read("ART.EXE"));
    EXPECT_EQ(info.columns, c.art.columns);
    EXPECT_EQ(info.rows, c.display_rows);
    const u16 piece_rows = std::max(c.art.rows, c.display_rows);
    EXPECT_EQ(info.stored_rows(), piece_rows);
    EXPECT_EQ(info.screen_mode, c.mode);
    ASSERT_TRUE(info.extension);
    EXPECT_EQ(info.extension->ice, c.ice);

    ASSERT_EQ(run("extract " + screen + " -o " + path("back.raw")).exit_code, 0);
    const std::vector<u8> cells = stored_cells(c);
    EXPECT_TRUE(read("back.raw") == cells) << "extract gives back other cells";

    const Result shown = run("show " + screen + " --adapter " + c.adapter +
                             " --keys '{pgdn}{end}{pgup}{home}x' --snapshots " + path("waits"));
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    // A piece that fits the display ends the wait at the first key.
    const std::size_t row_bytes = 2u * c.art.columns, last = piece_rows - c.display_rows;
    const std::size_t tops[] = {0, std::min<std::size_t>(c.display_rows, last), last,
                                last - std::min<std::size_t>(c.display_rows, last), 0};
    const std::size_t waits = last ? 5 : 1;
    for (std::size_t wait = 0; wait < waits; ++wait) {
        const std::vector<u8> video = snapshot_video(slurp(folder_ / "waits" / fmt::format("wait-{:03}.json", wait + 1)));
        const auto window = cells.begin() + static_cast<std::ptrdiff_t>(tops[wait] * row_bytes);
        EXPECT_TRUE(std::equal(window, window + static_cast<std::ptrdiff_t>(c.display_rows * row_bytes), video.begin()))
            << "wait " << wait + 1 << " does not show rows from " << tops[wait];
    }
    EXPECT_FALSE(fs::exists(folder_ / "waits" / fmt::format("wait-{:03}.json", waits + 1)));
}

using testing_support::ansi_art;
using testing_support::bin_art;
using testing_support::raw_art;
using testing_support::xbin_art;

INSTANTIATE_TEST_SUITE_P(
    Pieces, RealArtFiles,
    testing::Values(
        ArtCase{"tall_ansi_422_ibm_vga", ansi_art("scroll.ans", 80, 422, 1, false, "IBM VGA"), "", "vga", 25, 3, false},
        ArtCase{"tall_ansi_3266", ansi_art("long.ans", 80, 3266, 2, false), "", "ega", 25, 3, false},
        ArtCase{"xbin_4641_with_font", xbin_art("huge.xb", 80, 4641, 3, 16), "", "vga", 25, 3, false},
        ArtCase{"bin_20000_rows", bin_art("twenty.bin", 80, 20000, 13), "", "vga", 25, 3, false},
        ArtCase{"ice_ansi", ansi_art("ice.ans", 80, 25, 4, true, "IBM VGA"), "", "cga", 25, 3, true},
        ArtCase{"ice_xbin_tall", xbin_art("icy.xb", 80, 100, 5, 16, true), "", "vga", 25, 3, true},
        ArtCase{"forty_column_raw_dump", raw_art("forty.raw", 40, 25, 6), "--type raw --columns 40", "cga", 25, 1, false},
        ArtCase{"forty_column_xbin_8_line_font", xbin_art("forty.xb", 40, 50, 7, 8), "", "vga", 50, 1, false},
        ArtCase{"wide_bin_132x43_on_s3", bin_art("wide.bin", 132, 43, 8), "--rows 43", "svga-s3", 43, 0x54, false},
        ArtCase{"wide_bin_132x43_on_vesa", bin_art("wide.bin", 132, 43, 8), "--rows 43", "svga", 43, 0x54, false},
        ArtCase{"wide_tall_ansi_132", ansi_art("wide.ans", 132, 200, 9, false), "", "svga-s3", 25, 0x55, false},
        ArtCase{"xbin_19_line_font_21_rows", xbin_art("odd.xb", 80, 60, 10, 19), "", "vga", 21, 3, false},
        ArtCase{"tall_ansi_rows_50", ansi_art("fifty.ans", 80, 422, 11, false), "--rows 50", "vga", 50, 3, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest piece the brief names fits, and make says what it made.
TEST_F(Cli, TheTallestXbinFitsAndSaysItScrolls) {
    const RealArt art = xbin_art("huge.xb", 80, 4641, 3, 16);
    const Result r = run("make " + file(art.name, art.bytes) + " -o " + path("HUGE.EXE"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("geometry: 80 x 25 colour text\npiece: 4641 rows, scrolled by the keys\nrow blocks: 185 of 25 "
                         "rows, "),
              std::string::npos)
        << r.err;
    EXPECT_LE(read("HUGE.EXE").size(), 480u * 1024);
}

// A piece whose blocks are read from the file scrolls where DOS reads them,
// and where it cannot, the rows in memory stay, and no others show.
TEST_F(Cli, AStreamedPieceScrollsOnlyWhereItsFileIsRead) {
    const RealArt art = xbin_art("long.xb", 80, 2000, 14, 16);
    const Result made = run("make " + file(art.name, art.bytes) + " -o " + path("LONG.EXE"));
    ASSERT_EQ(made.exit_code, 0) << made.err;
    ASSERT_NE(made.err.find("read from the file as the piece scrolls"), std::string::npos) << made.err;
    const struct {
        const char* options;
        std::size_t top;
    } cases[] = {{"", 25}, {"--dos 2.11", 0}, {"--program-not-found", 0}, {"--read-fails", 0}};
    for (const auto& c : cases) {
        fs::remove_all(folder_ / "waits");
        const Result shown =
            run("show " + path("LONG.EXE") + " " + c.options + " --keys '{pgdn}x' --snapshots " + path("waits"));
        ASSERT_EQ(shown.exit_code, 0) << c.options << shown.err;
        const std::vector<u8> video = snapshot_video(slurp(folder_ / "waits" / "wait-002.json"));
        const auto window = art.cells.begin() + static_cast<std::ptrdiff_t>(c.top * 160);
        EXPECT_TRUE(std::equal(window, window + 25 * 160, video.begin())) << c.options;
    }
}

TEST_F(Cli, MakeSaysWhatAFontOfOddHeightGives) {
    const RealArt art = xbin_art("odd.xb", 80, 60, 10, 19);
    const Result r = run("make " + file(art.name, art.bytes) + " -o " + path("ODD.EXE"));
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("vitrine: note: " + path("odd.xb") + ": its 19-line font gives 21 rows of 80 columns\n"),
              std::string::npos)
        << r.err;
}

// A piece past what DOS loads whole keeps its rows after the first screen
// in the file, and make says so.
TEST_F(Cli, MakeStreamsAPieceBeyondWhatDosLoadsWhole) {
    const RealArt art = xbin_art("endless.xb", 80, 12000, 12, 16);
    const Result r = run("make " + file(art.name, art.bytes) + " -o " + path("END.EXE"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("piece: 12000 rows, scrolled by the keys\nrow blocks: 479 of 25 rows, "), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(" bytes, read from the file as the piece scrolls\n"), std::string::npos) << r.err;
    // DOS loads the viewer, the first screen, the block index and the module.
    const std::vector<u8> made = read("END.EXE");
    EXPECT_LT((made[4] | made[5] << 8) * 512u, 16u * 1024);
}

}  // namespace
