// vitrine extract: make, then extract, gives the art back.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_files.h"
#include "cli_run.h"
#include "import/png_image.h"
#include "import/to_screen.h"
#include "writer/screen_file.h"

namespace {

// Graphics art as make stores it.
writer::StoredScreen stored(const import::GraphicsArt& art) {
    const import::Piece piece{art};
    return import::stored_screen(piece, import::decide_display(piece));
}


using namespace cli_test;

class Extract : public Cli {
protected:
    std::string made(const std::string& art_name, const std::vector<u8>& art, const std::string& options = "") {
        const Result r = run("make " + file(art_name, art) + " " + options + " -o " + path("SCREEN.EXE"));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        return path("SCREEN.EXE");
    }
};

TEST_F(Extract, RawDumpRoundTrip) {
    const std::vector<u8> dump = patterned_cells(132 * 43);
    const std::string screen = made("dump.raw", dump, "--type raw --columns 132 --rows 43");
    const Result r = run("extract " + screen + " -o " + path("back.raw"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "extracted " + path("back.raw") + " as raw: 11352 bytes\n");
    EXPECT_EQ(read("back.raw"), dump);
}

// Plain XBin of 80 x 25 with palette and font comes back byte for byte.
TEST_F(Extract, XbinRoundTrip) {
    for (std::size_t characters : {256u, 512u}) {
        const std::vector<u8> art = xbin(80, 25, 16, characters);
        const std::string screen = made("art.xb", art);
        const Result r = run("extract " + screen + " -o " + path("back.XBIN"));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(read("back.XBIN"), art) << characters;
    }
}

TEST_F(Extract, GraphicsAsScanLines) {
    const std::vector<u8> picture = png(320, 200, 0x000000, 0x55FFFF);
    const std::string screen = made("pic.png", picture);
    ASSERT_EQ(run("extract " + screen + " --format raw -o " + path("lines.bin")).exit_code, 0);
    EXPECT_EQ(read("lines.bin"), stored(import::read_png(picture)).rows_data);
}

// The picture that the viewer leaves is the picture that was made: in the
// CGA's own colours, and on a Hercules card lit where it was white.
TEST_F(Extract, GraphicsPngRoundTrip) {
    for (const std::vector<u8>& picture : {png(320, 200, 0x000000, 0xFF55FF), png(720, 348, 0xFFFFFF, 0x000000)}) {
        const std::string screen = made("pic.png", picture);
        const Result r = run("extract " + screen + " -o " + path("back.png"));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const Picture back = decoded_png(read("back.png")), original = decoded_png(picture);
        ASSERT_EQ(back.width, original.width);
        ASSERT_EQ(back.height, original.height);
        if (back.width == 320) {
            EXPECT_TRUE(back.rgb == original.rgb);
            continue;
        }
        std::size_t differences = 0;
        for (std::size_t i = 0; i < back.rgb.size(); ++i) differences += (back.rgb[i] != 0) != (original.rgb[i] != 0);
        EXPECT_EQ(differences, 0u);
    }
}

// A full block in white on red at the top left: its cell of 9 x 16 dots is
// white on a VGA, the rest of the 720 x 400 picture black.
TEST_F(Extract, TextAsTheVgaShowsIt) {
    std::vector<u8> cells(80 * 25 * 2, 0);
    cells[0] = 0xDB, cells[1] = 0x4F;
    const std::string screen = made("block.raw", cells, "--type raw");
    ASSERT_EQ(run("extract " + screen + " -o " + path("shown.png")).exit_code, 0);
    const Picture shown = decoded_png(read("shown.png"));
    ASSERT_EQ(shown.width, 720u);
    ASSERT_EQ(shown.height, 400u);
    auto pixel = [&](unsigned x, unsigned y) {
        const u8* p = &shown.rgb[(std::size_t{y} * shown.width + x) * 3];
        return u32{p[0]} << 16 | u32{p[1]} << 8 | p[2];
    };
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pixel(8, 15), 0xFFFFFFu);
    EXPECT_EQ(pixel(9, 0), 0x000000u);
    EXPECT_EQ(pixel(0, 16), 0x000000u);
}

TEST_F(Extract, ToStandardOutput) {
    const std::string screen = made("art.xb", xbin(80, 25, 16, 256));
    const Result r = run("extract " + screen + " --format xbin -o -");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(bytes_of(r.out), xbin(80, 25, 16, 256));
    EXPECT_EQ(r.err, fmt::format("extracted - as xbin: {} bytes\n", r.out.size()));
}

TEST_F(Extract, Refusals) {
    const std::string text_screen = made("art.ans", bytes_of("Hello"));
    const std::string graphics = path("GRAPHICS.EXE");
    ASSERT_EQ(run("make " + file("pic.png", png(720, 348, 0, 0xFFFFFF)) + " -o " + graphics).exit_code, 0);
    const std::string not_screen = file("art.ans", bytes_of("Hello"));
    // make refuses 80 x 60, which no adapter shows; another writer may not.
    const std::string tall = file("TALL.EXE", writer::build_screen_file(writer::text_screen(80, 60, patterned_cells(80 * 60))));
    const struct {
        std::string arguments, err;
        int exit_code;
    } cases[] = {
        {graphics + " -o " + path("out.xb"), graphics + ": a graphics screen has no XBin form: extract it as png or raw",
         1},
        {not_screen + " -o " + path("out.raw"), not_screen + ": not an MZ executable", 1},
        {tall + " -o " + path("out.png"),
         tall + ": the viewer refuses it on a simulated vga: SCREEN.EXE: Screen requires 80x60 color resolution (BIOS "
                "mode 03h)",
         1},
        {text_screen + " -o " + path("out.txt"),
         "cannot tell the format from \"" + path("out.txt") + "\": give --format png, xbin or raw (see 'vitrine --help')",
         2},
        {text_screen + " -o -", "cannot tell the format from \"-\": give --format png, xbin or raw (see 'vitrine --help')",
         2},
        {text_screen + " --format gif -o " + path("out.gif"),
         "--format: gif not in {png,xbin,raw} (see 'vitrine --help')", 2},
    };
    for (const auto& c : cases) {
        const Result r = run("extract " + c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_EQ(r.err, "vitrine: " + c.err + "\n") << c.arguments;
    }
    for (const char* name : {"out.xb", "out.raw", "out.png", "out.txt"}) EXPECT_FALSE(fs::exists(path(name))) << name;
}

}  // namespace
