// vitrine make: every kind of art, the options, and every refusal.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "art_files.h"
#include "cli_run.h"
#include "import/palettes.h"
#include "import/to_screen.h"
#include "record/bios_colours.h"
#include "writer/layout.h"
#include "reader/screen_file_reader.h"
#include "writer/test_screens.h"

namespace {

using namespace cli_test;

std::vector<u8> palette_bytes(const writer::PaletteImage& p) {
    std::vector<u8> bytes(p.attribute.begin(), p.attribute.end());
    bytes.push_back(p.overscan);
    bytes.insert(bytes.end(), p.dac.begin(), p.dac.end());
    return bytes;
}

const std::vector<u8> DEFAULT_PALETTE = palette_bytes(import::palette_image(import::VGA_DEFAULT_PALETTE));

class Make : public Cli {
protected:
    // The report of a file that `make` wrote to `name`; the sizes are the
    // layout's (with a kept SAUCE record after the last page, behind the
    // end-of-file byte), and the file has that size.
    std::string report(const std::string& name, const std::string& geometry, const std::string& mode,
                       const std::string& block) const {
        const std::vector<u8> bytes = read(name);
        const writer_test::DataExtent data = writer_test::data_extent(bytes);
        const std::size_t layout = writer_test::layout_size_of(bytes, data.end);
        const std::vector<u8> sauce = reader::read_screen_file(bytes).sauce;
        const std::size_t size = sauce.empty() ? layout : writer::page_count(layout) * 512 + 1 + sauce.size();
        EXPECT_EQ(bytes.size(), size) << name;
        return fmt::format("made {}\ngeometry: {}\nmode: {}\nblock: {}\nfile size: {}\ncompressed size: {}\n",
                           path(name), geometry, mode, block, size, data.end - data.begin);
    }

    reader::ScreenFileInfo made(const std::string& name) const { return reader::read_screen_file(read(name)); }
};

TEST_F(Make, EachKindOfArt) {
    const struct {
        std::string name;
        std::vector<u8> bytes;
        std::string options, geometry, mode, block;
        std::string adapters;  // the note's adapters: "" when every preset shows it
    } cases[] = {
        {"hello.ans", bytes_of("\x1b[1;33mHello\x1b[0m\r\n"), "", "80 x 25 colour text", "03h", "none", ""},
        {"narrow.bin", with_sauce(patterned_cells(40 * 3), 5, 20, 0), "", "40 x 25 colour text", "01h", "none",
         "a colour adapter (CGA, EGA or VGA)"},
        {"wide.bin", patterned_cells(132 * 2), "--width 132 --rows 43", "132 x 43 colour text", "54h, VESA 010Ah",
         "none", "a VESA BIOS or an S3-style BIOS"},
        {"tall.xb", xbin(80, 2, 8, 256), "", "80 x 50 colour text", "03h", "palette, 1 font set of 8 lines", "a VGA"},
        {"art.adf", adf(patterned_cells(80)), "", "80 x 25 colour text", "03h", "palette, 1 font set of 16 lines", ""},
        {"dump.dat", patterned_cells(80 * 25), "--type raw", "80 x 25 colour text", "03h", "none", ""},
        {"cga.png", png(320, 200, 0x000000, 0xFF55FF), "", "320 x 200 CGA graphics", "04h", "none",
         "a colour adapter (CGA, EGA or VGA)"},
        {"mono.png", png(640, 200, 0x000000, 0xFFFFFF), "", "640 x 200 CGA graphics", "06h", "none",
         "a colour adapter (CGA, EGA or VGA)"},
        {"herc.png", png(720, 348, 0xFFFFFF, 0x000000), "", "720 x 348 Hercules graphics", "07h", "none",
         "a Hercules card"},
    };
    for (const auto& c : cases) {
        const Result r = run("make " + file(c.name, c.bytes) + " " + c.options + " -o " + path("OUT.EXE"));
        EXPECT_EQ(r.exit_code, 0) << c.name << ": " << r.err;
        const std::string note = fmt::format("vitrine: note: {} needs {} for {}\n", path("OUT.EXE"), c.adapters, c.geometry);
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, (c.adapters.empty() ? "" : note) + report("OUT.EXE", c.geometry, c.mode, c.block)) << c.name;
    }
}

// The example of the layout, from the bundled dump: MZ header, banner, the
// 8086 viewer's region, ScreenHeader and data, nothing else, in at most
// 5,734 bytes.
TEST_F(Make, TheWelcomeScreenHasTheLayoutsSize) {
    const std::string welcome = std::string(VITRINE_SOURCE_DIR) + "/examples/welcome.raw";
    ASSERT_EQ(run("make --raw " + welcome + " -o " + path("WELCOME.EXE")).exit_code, 0);
    const reader::ScreenFileInfo info = made("WELCOME.EXE");
    EXPECT_LE(info.file_size, 5734u);
    EXPECT_EQ(info.file_size, 48 + 128 + 4032 + 128 + info.compressed_size);
    ASSERT_TRUE(info.code);
    EXPECT_EQ(info.code->kind, reader::ViewerKind::i8086);
    EXPECT_EQ(info.code->paragraph, 0);
}

TEST_F(Make, RawDumpTakesGeometryModeAndMono) {
    const std::string dump = file("dump.raw", patterned_cells(80 * 43));
    const Result r = run("make " + dump + " --type raw --columns 80 --rows 43 --mode 2 --mono -o " + path("X.EXE"));
    EXPECT_EQ(r.err, "vitrine: note: " + path("X.EXE") + " needs an EGA or VGA for 80 x 43 monochrome text\n" +
                         report("X.EXE", "80 x 43 monochrome text", "02h", "none"));
    EXPECT_EQ(run("make --raw " + dump + " --columns 80 --rows 43 --mode 2 --mono -o " + path("Y.EXE")).exit_code,
              0);
    EXPECT_EQ(read("X.EXE"), read("Y.EXE"));
}

TEST_F(Make, MonoAndModeApplyToArt) {
    const std::string art = file("hello.ans", bytes_of("Hello"));
    const Result mono = run("make " + art + " --mono -o " + path("M.EXE"));
    EXPECT_EQ(mono.err, report("M.EXE", "80 x 25 monochrome text", "07h", "none"));
    const Result mode = run("make " + art + " --mode 2 -o " + path("C.EXE"));
    EXPECT_EQ(mode.err, report("C.EXE", "80 x 25 colour text", "02h", "none"));
}

TEST_F(Make, FontFromAPsfFileWithTheVgaColours) {
    const std::string dump = file("dump.raw", patterned_cells(80 * 25));
    const std::string font = file("two.psf", psf1(14, 512));
    const Result r = run("make --raw " + dump + " --font " + font + " -o " + path("F.EXE"));
    EXPECT_EQ(r.err, "vitrine: note: " + path("F.EXE") +
                         " needs one of the adapter presets mda, hercules, cga, ega, ega-mono for 80 x 25 colour text\n" +
                         report("F.EXE", "80 x 25 colour text", "03h", "palette, 2 font sets of 14 lines"));
    const writer::StoredScreen s = reader::stored_screen(made("F.EXE"));
    ASSERT_TRUE(s.block && s.block->palette && s.block->fonts && s.block->fonts->set1);
    EXPECT_EQ(palette_bytes(*s.block->palette), DEFAULT_PALETTE);
    const std::vector<u8> all = glyphs(512, 14);
    EXPECT_EQ(s.block->fonts->set0, std::vector<u8>(all.begin(), all.begin() + 256 * 14));
    EXPECT_EQ(s.block->fonts->set1, std::vector<u8>(all.begin() + 256 * 14, all.end()));
}

TEST_F(Make, FontOfArtChoosesItsRows) {
    const Result r = run("make " + file("hello.ans", bytes_of("Hello")) + " --font " + file("f.psf", psf1(8, 256)) + " -o " +
                         path("F.EXE"));
    EXPECT_EQ(r.err, "vitrine: note: " + path("F.EXE") + " needs a VGA for 80 x 50 colour text\n" +
                         report("F.EXE", "80 x 50 colour text", "03h", "palette, 1 font set of 8 lines"));
}

// Colour 0 "#FF8000", the rest "#000000": the DAC entry of palette register
// 0 holds it in 6 bits; the register values are the BIOS's.
TEST_F(Make, PaletteFilesInBothForms) {
    std::string text = "#FF8000\r\n\n";
    for (int i = 1; i < 16; ++i) text += " #000000\n";
    std::vector<u8> raw(48, 0);
    raw[0] = 63, raw[1] = 32;
    const std::string dump = file("dump.raw", patterned_cells(80 * 25));
    for (const std::string& palette : {file("colours.txt", bytes_of(text)), file("colours.pal", raw)}) {
        const Result r = run("make --raw " + dump + " --palette " + palette + " -o " + path("P.EXE"));
        EXPECT_EQ(r.err, report("P.EXE", "80 x 25 colour text", "03h", "palette")) << palette;
        const writer::StoredScreen s = reader::stored_screen(made("P.EXE"));
        ASSERT_TRUE(s.block && s.block->palette && !s.block->fonts) << palette;
        EXPECT_EQ(s.block->palette->attribute, std::to_array(viewer::BIOS_PALETTE_REGISTERS));
        EXPECT_EQ(s.block->palette->dac[0], 63);
        EXPECT_EQ(s.block->palette->dac[1], 32);
        EXPECT_EQ(s.block->palette->dac[2], 0);
        EXPECT_EQ(s.block->palette->dac[3 * 0x3F], 0);
    }
}

TEST_F(Make, DefaultPaletteReplacesTheArtsOwn) {
    // ADF brings palette and font: the font stays, with the VGA's colours.
    ASSERT_EQ(run("make " + file("art.adf", adf(patterned_cells(80))) + " --palette default -o " + path("A.EXE")).exit_code, 0);
    const writer::StoredScreen a = reader::stored_screen(made("A.EXE"));
    ASSERT_TRUE(a.block && a.block->palette && a.block->fonts);
    EXPECT_EQ(palette_bytes(*a.block->palette), DEFAULT_PALETTE);
    // XBin with a palette and the font dropped by --palette: nothing to store.
    std::vector<u8> x = xbin(80, 2, 16, 256);
    x[10] = 0x01;
    x.erase(x.begin() + 11 + 48, x.begin() + 11 + 48 + 256 * 16);
    const std::string art = file("art.xb", x);
    const Result own = run("make " + art + " -o " + path("B.EXE"));
    EXPECT_EQ(own.err, report("B.EXE", "80 x 25 colour text", "03h", "palette"));
    const Result vga = run("make " + art + " --palette default -o " + path("C.EXE"));
    EXPECT_EQ(vga.err, report("C.EXE", "80 x 25 colour text", "03h", "none"));
}

// iCE art is stored with bright backgrounds, whether or not it uses them.
TEST_F(Make, StoresIceColours) {
    std::vector<u8> bright = patterned_cells(40 * 2);
    bright[3] = 0x9F;
    const std::string ice_bin = file("ice.bin", with_sauce(bright, 5, 20, 0x01));
    const std::string plain_bin = file("plain.bin", with_sauce(bright, 5, 20, 0x00));
    const std::string calm_ice = file("calm.bin", with_sauce(patterned_cells(40 * 2), 5, 20, 0x01));
    const struct {
        std::string arguments;
        bool ice;
    } cases[] = {
        {ice_bin, true}, {ice_bin + " --blink", false}, {plain_bin, false},
        {plain_bin + " --ice", true}, {calm_ice, true}, {calm_ice + " --blink", false},
    };
    for (const auto& c : cases) {
        const Result r = run("make " + c.arguments + " -o " + path("I.EXE"));
        EXPECT_EQ(r.exit_code, 0) << c.arguments;
        EXPECT_TRUE(r.err.starts_with("vitrine: note: " + path("I.EXE") +
                                      " needs a colour adapter (CGA, EGA or VGA) for 40 x 25 colour text\nmade "))
            << c.arguments;
        ASSERT_TRUE(made("I.EXE").extension) << c.arguments;
        EXPECT_EQ(made("I.EXE").extension->ice, c.ice) << c.arguments;
    }
}

TEST_F(Make, ToStandardOutput) {
    const std::string art = file("hello.ans", bytes_of("Hello"));
    ASSERT_EQ(run("make " + art + " -o " + path("H.EXE")).exit_code, 0);
    const Result r = run("make " + art + " -o -");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(bytes_of(r.out), read("H.EXE"));
    const std::string made = report("H.EXE", "80 x 25 colour text", "03h", "none");
    EXPECT_EQ(r.err, "made -" + made.substr(made.find('\n')));
}

// A name DOS cannot run is written when --path says the name it will have,
// which the viewer's messages then give.
TEST_F(Make, PathNamesTheProgramOfAFileNamedOtherwise) {
    const std::string art = file("art.ans", bytes_of("Hello"));
    const Result r = run("make " + art + " -o " + path("art.ans.EXE") + " --path 'C:\\ART.COM'");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(path("art.ans.EXE")));
    const std::string dump = file("r60.raw", std::vector<u8>(2 * 80 * 60, 0x07));
    const Result refused = run("make --raw " + dump + " --rows 60 -o " + path("x.y.EXE") + " --path 'C:\\GAMES\\ART.EXE'");
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "vitrine: " + dump +
                               ": no adapter shows 80 x 60 colour text: the viewer says \"ART.EXE: Screen requires 80x60 "
                               "color resolution (BIOS mode 03h)\"; give --rows 25, 28, 43 or 50\n");
    EXPECT_FALSE(fs::exists(path("x.y.EXE")));
}

// An ADF whose SAUCE says ASCII is read by its extension and content, and
// one line says so.
TEST_F(Make, TheExtensionAndContentOverruleAMisleadingSauce) {
    const std::string art = file("art.adf", with_sauce(adf(patterned_cells(80)), 1, 0, 0));
    const Result r = run("make " + art + " -o " + path("ADF.EXE"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "vitrine: note: " + art + ": its SAUCE record says ANSI; it is read as ADF by its extension\n" +
                         report("ADF.EXE", "80 x 25 colour text", "03h", "palette, 1 font set of 16 lines"));
}

TEST_F(Make, Refusals) {
    std::vector<u8> broken_palette(48, 0);
    broken_palette[47] = 64;
    std::string short_palette;
    for (int i = 0; i < 15; ++i) short_palette += "#102030\n";
    const std::string art = file("art.ans", bytes_of("Hello"));
    const std::string picture = file("pic.png", png(320, 200, 0, 0));
    const std::string dump = file("dump.raw", patterned_cells(80 * 25));
    const std::string short_dump = file("short.raw", std::vector<u8>(3998, 0x07));
    const std::string unknown = file("art.dat", bytes_of("Hello"));
    const std::string empty = file("empty.ans", {});
    const std::string bin = file("art.bin", patterned_cells(80));
    const std::string xb = file("art.xb", xbin(80, 2, 16, 256));
    const std::string cut_xb = file("cut.xb", bytes_of("XBIN\x1A\x50"));
    const std::string huge = file("huge.raw", patterned_cells(255 * 255));
    const std::string not_font = file("font.psf", bytes_of("not a font"));
    const std::string bad_line = file("bad.txt", bytes_of("#000000\nblue\n"));
    const std::string few = file("few.txt", bytes_of(short_palette));
    const std::string bad_raw = file("bad.pal", broken_palette);
    const struct {
        std::string arguments, err;
    } cases[] = {
        {unknown, unknown + ": the kind of art is not known: give --type ansi, bin, xbin, adf, raw, png, pcboard, tundra or idf"},
        {empty, empty + ": the file is empty"},
        {path("none.ans"), path("none.ans") + ": cannot open: No such file or directory"},
        {picture + " --rows 25", picture + ": a graphics screen takes no --rows"},
        {picture + " --mono", picture + ": a graphics screen takes no --mono"},
        {picture + " --palette default", picture + ": a graphics screen takes no --palette"},
        {picture + " --ice", picture + ": a graphics screen takes no --ice"},
        {dump + " --type raw --width 80", dump + ": a raw dump takes --columns, not --width"},
        {bin + " --columns 80", bin + ": bin art takes --width, not --columns"},
        {xb + " --width 80", xb + ": xbin art sets its own width"},
        {cut_xb, cut_xb + ": the XBin file ends inside its header"},
        {art + " --rows 230", art + ": 230 rows of 80 columns do not fit the viewer: 1 to 229 rows"},
        {"--raw " + dump + " --rows 24", dump + ": 4000 bytes, but 80 x 24 text needs 3840 (character/attribute pairs)"},
        {"--raw " + short_dump, short_dump + ": 3998 bytes, but 80 x 25 text needs 4000 (character/attribute pairs)"},
        {"--raw " + huge + " --columns 255 --rows 255",
         huge + ": screen needs 130560 bytes of the viewer's 36864-byte work area"},
        {art + " --font " + not_font, not_font + ": the file is not a PSF font"},
        {art + " --palette " + bad_line, bad_line + ": line 2 is not a colour: write #RRGGBB"},
        {art + " --palette " + few, few + ": it holds 15 colours; a palette has 16"},
        {art + " --palette " + bad_raw, bad_raw + ": byte 47 is 64; a 48-byte palette holds 6-bit values, 0-63"},
        {art + " --mode 13h", art + ": ansi art is text: --mode 13h is a graphics mode"},
        {"--raw " + dump + " --mode 4", dump + ": a raw dump is text: --mode 04h is a graphics mode"},
    };
    for (const auto& c : cases) {
        const Result r = run("make " + c.arguments + " -o " + path("BAD.EXE"));
        EXPECT_EQ(r.exit_code, 1) << c.arguments;
        EXPECT_EQ(r.out, "") << c.arguments;
        EXPECT_EQ(r.err, "vitrine: " + c.err + "\n") << c.arguments;
        EXPECT_FALSE(fs::exists(path("BAD.EXE"))) << c.arguments;
    }
}

TEST_F(Make, UsageErrors) {
    const struct {
        std::string arguments, err;
    } cases[] = {
        {"make a.ans --raw b.raw -o X.EXE", "SRC excludes --raw"},
        {"make --raw b.raw --type raw -o X.EXE", "--raw excludes --type"},
        {"make a.ans --ice --blink -o X.EXE", "--ice excludes --blink"},
        {"make a.ans --type gif -o X.EXE", "--type: gif not in {ansi,bin,xbin,adf,raw,png,pcboard,tundra,idf}"},
        {"make a.ans --width 133 -o X.EXE", "--width: Value 133 not in range 1 to 132"},
        {"make a.ans", "--output is required"},
        {"", "A subcommand is required"},
        {"make -o X.EXE", "SRC or --raw is required"},
        {"make --raw x.raw -o X.EXE --mode 3g", "--mode: '3g' is not a BIOS mode (0-255, 0x13 or 13h)"},
        {"make --raw x.raw -o X.EXE --rows 0", "--rows: Value 0 not in range 1 to 255"},
        {"make a.ans -o art.ans.EXE", "the file name 'art.ans.EXE' has no DOS form; give the program's path with --path"},
        {"make a.ans -o art.txt",
         "the file name 'art.txt' is not a program's: DOS runs .EXE and .COM files; give the program's path with --path"},
        {"make a.ans -o X.EXE --path 'C:\\ART.TXT'", "--path: 'C:\\ART.TXT' names no program: DOS runs .EXE and .COM files"},
        {"make a.ans -o X.EXE --path ART.EXE",
         "--path: 'ART.EXE' is not a path DOS gives a program: it begins with a drive and a backslash, as C:\\"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exit_code, 2) << c.arguments;
        EXPECT_EQ(r.err, "vitrine: " + c.err + " (see 'vitrine --help')\n") << c.arguments;
    }
}

}  // namespace
