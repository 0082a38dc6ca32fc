// vitrine restub: the decoded screen of any file of the layout, behind our viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_files.h"
#include "cli_run.h"
#include "import/palettes.h"
#include "import/to_screen.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"
#include "writer/test_screens.h"

namespace {

using namespace cli_test;

// A capture tool's file of the screen with this block.
std::vector<u8> foreign_file(writer::StoredScreen screen, const writer::FontPaletteBlock& block) {
    screen.block = block;
    return writer_test::capture_tool_file(screen);
}

writer::StoredScreen text_screen() { return writer::text_screen(80, 25, patterned_cells(80 * 25), 3); }

TEST_F(Cli, RestubOfOurOwnFileChangesNothing) {
    const std::string made = path("MADE.EXE");
    ASSERT_EQ(run("make " + file("art.adf", adf(patterned_cells(160))) + " --font " + file("f.psf", psf1(16, 512)) +
                  " -o " + made)
                  .exit_code,
              0);
    const Result r = run("restub " + made + " -o " + path("NEW.EXE"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read("NEW.EXE"), read("MADE.EXE"));
    const writer_test::DataExtent data = writer_test::data_extent(read("NEW.EXE"));
    const std::size_t size = writer_test::layout_size_of(read("NEW.EXE"), data.end);
    EXPECT_EQ(read("NEW.EXE").size(), size);
    EXPECT_EQ(r.out, "made " + path("NEW.EXE") +
                         "\ngeometry: 80 x 25 colour text\nmode: 03h\nblock: palette, 2 font sets of 16 lines\n"
                         "file size: " + std::to_string(size) +
                         "\ncompressed size: " + std::to_string(data.end - data.begin) + "\n");
}

// Files of the layout with no code behind the data, and files of earlier
// builds' 386 viewer, whole or with their code cut short: the new file
// carries the screen with this build's viewer.
TEST_F(Cli, RestubKeepsTheDecodedScreenOfAForeignFile) {
    writer::StoredScreen screen = text_screen();
    const writer::PaletteImage palette = import::palette_image(import::Palette16{{{63, 0, 0}}});
    screen.block = writer::FontPaletteBlock{palette, writer::FontSets{8, glyphs(256, 8), {}}};
    const std::vector<u8> ours = writer::build_screen_file(screen);
    const std::size_t data_end = writer_test::data_extent(ours).end;
    const std::vector<u8> foreign = foreign_file(screen, *screen.block);
    ASSERT_FALSE(reader::read_screen_file(foreign).code);
    ASSERT_EQ(foreign.size(), data_end);
    const std::vector<u8> with_386 = writer_test::file_of_386_viewer(ours, 10893);
    const reader::ScreenFileInfo old_info = reader::read_screen_file(with_386);
    ASSERT_TRUE(old_info.code && old_info.code->kind == reader::ViewerKind::i386);
    std::vector<u8> cut_code = with_386;
    cut_code.resize(old_info.code->offset + 10);
    for (const std::vector<u8>& old : {foreign, with_386, cut_code}) {
        const std::string old_file = file("OLD.EXE", old);
        const Result r = run("restub " + old_file + " -o " + path("NEW.EXE"));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(read("NEW.EXE"), ours);
    }
}

TEST_F(Cli, RestubGivesFontsWithoutAPaletteTheVgaColours) {
    writer::StoredScreen screen = text_screen();
    const writer::FontSets fonts{8, glyphs(256, 8), glyphs(256, 8)};
    const std::string old_file = file("OLD.EXE", foreign_file(screen, writer::FontPaletteBlock{{}, fonts}));
    const Result r = run("restub " + old_file + " -o -");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "vitrine: warning: " + old_file + ": its fonts have no palette; the new file has the VGA's own colours\n");
    EXPECT_NE(r.err.find("made -\n"), std::string::npos) << r.err;
    screen.block = writer::FontPaletteBlock{import::palette_image(import::VGA_DEFAULT_PALETTE), fonts};
    EXPECT_EQ(bytes_of(r.out), writer::build_screen_file(screen));
}

TEST_F(Cli, RestubRefusals) {
    writer::StoredScreen screen = text_screen();
    std::vector<u8> cut = writer::build_screen_file(screen);
    cut.resize(writer_test::data_extent(cut).end - 1);
    const writer::FontPaletteBlock tall{writer::PaletteImage{}, writer::FontSets{40, glyphs(256, 40), {}}};
    const std::string not_screen = file("art.ans", bytes_of("Hello"));
    const std::string short_file = file("CUT.EXE", cut);
    const std::string tall_font = file("TALL.EXE", foreign_file(screen, tall));
    const struct {
        std::string file, err;
    } cases[] = {
        {not_screen, not_screen + ": not an MZ executable"},
        {short_file, short_file + ": compressed data runs past the end of the file"},
        {tall_font, tall_font + ": font height 40 is outside 1-32"},
        {path("NONE.EXE"), path("NONE.EXE") + ": cannot open: No such file or directory"},
    };
    for (const auto& c : cases) {
        const Result r = run("restub " + c.file + " -o " + path("NEW.EXE"));
        EXPECT_EQ(r.exit_code, 1) << c.file;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_EQ(r.err, "vitrine: " + c.err + "\n") << c.file;
        EXPECT_FALSE(fs::exists(path("NEW.EXE"))) << c.file;
    }
}

}  // namespace
