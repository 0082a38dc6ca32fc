// vitrine info: the layout of a screen file, where its viewer code lies, and
// its refusals; with the sizes `make` reports for a dump of known layout.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_files.h"
#include "cli_run.h"
#include "platform/dos86/viewer86.h"
#include "reader/screen_file_reader.h"
#include "writer/test_screens.h"

namespace {

using namespace cli_test;

// 80 x 25 blanks, grey on black.
std::vector<u8> blank_cells(std::size_t size = 4000) {
    std::vector<u8> cells(size);
    for (std::size_t i = 0; i < size; ++i) cells[i] = i % 2 ? 0x07 : 0x20;
    return cells;
}

// 200 bytes of data end the file at byte 4,536.
const std::size_t BLANK_SIZE = writer_test::layout_size(4536);
const std::string RUNS = "verdict: the viewer runs it within its bounds\n";
const std::string VIEWER_LINE =
    "viewer code: 8086, " + std::to_string(viewer86::VIEWER86_CODE_END - 0x14C) + " bytes below the header";

TEST_F(Cli, MakeReportsWhatItMade) {
    const Result r = run("make --raw " + file("blank.raw", blank_cells()) + " -o " + path("BLANK.EXE"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "made " + path("BLANK.EXE") +
                         "\n"
                         "geometry: 80 x 25 colour text\n"
                         "mode: 03h\n"
                         "block: none\n"
                         "file size: " + std::to_string(BLANK_SIZE) + "\n"
                         "compressed size: 200\n");
    EXPECT_EQ(fs::file_size(path("BLANK.EXE")), BLANK_SIZE);
}

TEST_F(Cli, InfoPrintsTheLayout) {
    ASSERT_EQ(run("make --raw " + file("blank.raw", blank_cells()) + " --mono -o " + path("MONO.EXE")).exit_code, 0);
    const Result r = run("info " + path("MONO.EXE"));
    const std::string pages = std::to_string((BLANK_SIZE + 511) / 512);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "file size: " + std::to_string(BLANK_SIZE) + "\n"
              "mz pages: " + pages + "\n"
              "image pages: " + pages + "\n"
              "screen type: text (33h)\n"
              "screen mode: 07h\n"
              "colour select: 30h\n"
              "columns: 80\n"
              "rows: 25\n"
              "row bytes: 80\n"
              "colour: no\n"
              "mode call: 0000h\n"
              "vesa mode: 0000h\n"
              "extension: VX version 1\n"
              "ice colours: no\n"
              "stored rows: 25\n"
              "row index: none\n"
              "block: none\n"
              "palette length: 0\n"
              "font height: 0\n"
              "font sets: 0\n"
              "compressed size: 200\n"
              "literals: 0\n"
              "runs: 100\n"
              "decoded size: 4000\n" +
                  VIEWER_LINE + "\n"
              "shown by: every adapter preset\n" + RUNS);
}

// `info` says which adapter presets show the file, as make checks it.
TEST_F(Cli, InfoSaysWhichAdaptersShowTheFile) {
    ASSERT_EQ(run("make " + file("hello.ans", bytes_of("Hello")) + " -o " + path("HELLO.EXE")).exit_code, 0);
    ASSERT_EQ(run("make --raw " + file("wide.raw", std::vector<u8>(2 * 132 * 25, 0x07)) +
                  " --columns 132 -o " + path("W132.EXE")).exit_code, 0);
    ASSERT_EQ(run("make " + file("herc.png", png(720, 348, 0xFFFFFF, 0x000000)) + " -o " + path("HERC.EXE")).exit_code, 0);
    // 80 x 60 is no text geometry the viewer builds.
    file("ROWS60.EXE", writer::build_screen_file(writer::text_screen(80, 60, std::vector<u8>(2 * 80 * 60, 0x07))));
    const struct {
        std::string name, line;
    } cases[] = {
        {"HELLO.EXE", "shown by: every adapter preset"},
        {"W132.EXE", "shown by: a VESA BIOS or an S3-style BIOS"},
        {"HERC.EXE", "shown by: a Hercules card"},
        {"ROWS60.EXE", "shown by: none: the viewer says \"ROWS60.EXE: Screen requires 80x60 color resolution (BIOS mode 03h)\""},
    };
    for (const auto& c : cases) {
        const Result r = run("info " + path(c.name));
        EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
        EXPECT_NE(r.out.find("\n" + c.line + "\n"), std::string::npos) << r.out;
    }
}

// A tall piece's rows after the first screen: where the row blocks are,
// how many, their bytes and whether DOS loads them.
TEST_F(Cli, InfoSaysWhereTheRowBlocksAre) {
    std::vector<u8> cells;
    for (std::size_t i = 0; i < 80u * 60; ++i) cells.insert(cells.end(), {static_cast<u8>('A' + i % 26), 0x1F});
    writer::StoredScreen screen = writer::text_screen(80, 60, cells);
    screen.rows = 25;
    screen.extension = writer::Extension{false, 60, true};
    const std::vector<u8> f = writer::build_screen_file(screen);
    file("TALL.EXE", f);
    const reader::ScreenFileInfo info = reader::read_screen_file(f);
    const Result r = run("info " + path("TALL.EXE"));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find(fmt::format("\nstored rows: 60\nrow blocks: 2 of 25 rows, {} bytes, loaded with the viewer; "
                                     "their index at {:X}h\nblock:",
                                     info.row_blocks->end() - info.row_blocks->offsets[1], info.index_offset)),
              std::string::npos)
        << r.out;
}

// The line before the verdict: this build's viewer, with its module where
// the file has one; the 386 viewer of earlier builds where its stub's word
// puts its code; files of other writers. Code that DOS never loads is
// refused after the layout.
TEST_F(Cli, InfoNamesTheViewerCode) {
    writer::StoredScreen screen = writer_test::text_screen_compressing_to(200);
    const std::vector<u8> ours = writer::build_screen_file(screen);
    const std::vector<u8> old = writer_test::file_of_386_viewer(ours, 100);
    auto with_word = [&](u16 paragraph) {
        std::vector<u8> f = old;
        writer_test::put_word(f, 0xB0 + 0x15B, paragraph);
        return f;
    };
    screen.extension = writer::Extension{true, 0};
    const std::string module = std::to_string(viewer86::viewer86_module().size());
    const std::string past = "its 386 code paragraph 1000h lies past what DOS loads";
    const struct {
        std::vector<u8> file;
        std::string line, refusal;
    } cases[] = {
        {writer_test::capture_tool_file(screen), "viewer code: none of vitrine's", ""},
        {ours, VIEWER_LINE, ""},
        {writer::build_screen_file(screen), VIEWER_LINE + "; its module at paragraph 111h, " + module + " bytes", ""},
        {old, "viewer code: 386, at paragraph 111h, 100 bytes", ""},
        {with_word(0x110), "viewer code: 386, at paragraph 110h, " + std::to_string(old.size() - 4528) +
                               " bytes, overlapping the screen data", ""},
        {with_word(0x1000), "viewer code: 386, at paragraph 1000h, past the end of the file", past},
    };
    for (const auto& c : cases) {
        const std::string path = file("CODE.EXE", c.file);
        const Result r = run("info " + path);
        EXPECT_EQ(r.exit_code, c.refusal.empty() ? 0 : 1) << c.line;
        EXPECT_NE(r.out.find("compressed size: 200\n"), std::string::npos) << c.line;
        // A file that the viewer cannot run safely is run on no preset.
        const std::string after = c.refusal.empty() ? "\nshown by: " : "\nverdict: refused: " + c.refusal + "\n";
        EXPECT_NE(r.out.find("\ndecoded size: 4000\n" + c.line + after), std::string::npos) << r.out;
        EXPECT_TRUE(r.out.ends_with(c.refusal.empty() ? RUNS : "verdict: refused: " + c.refusal + "\n")) << r.out;
        EXPECT_EQ(r.err, c.refusal.empty() ? "" : "vitrine: " + path + ": the viewer cannot run it safely: " + c.refusal + "\n");
    }
}

TEST_F(Cli, MakeTakesGeometryAndMode) {
    ASSERT_EQ(run("make --raw " + file("wide.raw", blank_cells(132 * 43 * 2)) + " --columns 132 --rows 43 --mode 54h -o " +
                  path("WIDE.EXE")).exit_code, 0);
    const Result r = run("info " + path("WIDE.EXE"));
    EXPECT_NE(r.out.find("screen mode: 54h\ncolour select: 30h\ncolumns: 132\nrows: 43\nrow bytes: 132\ncolour: yes\n"),
              std::string::npos)
        << r.out;
}

TEST_F(Cli, InfoRefusals) {
    const std::string dump = file("blank.raw", blank_cells());
    const struct {
        std::string file, err;
    } cases[] = {
        {dump, dump + ": not an MZ executable, nor art with a SAUCE record"},
        {path("NONE.EXE"), path("NONE.EXE") + ": cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        const Result r = run("info " + c.file);
        EXPECT_EQ(r.exit_code, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_EQ(r.err, "vitrine: " + c.err + "\n") << c.file;
    }
}

}  // namespace
