// make --font by the name of a code page, and the list of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "files/whole_file.h"
#include "import/pixel_outline_font.h"
#include "import/psf.h"
#include "reader/screen_file_reader.h"

namespace {

using namespace cli_test;

class FontNames : public Cli {
protected:
    std::vector<u8> stored_font(const std::string& name) {
        file("hello.ans", bytes_of("Hello"));
        const Result r = run("make " + path("hello.ans") + " --font " + name + " -o " + path("F.EXE"));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        const writer::StoredScreen screen = reader::stored_screen(reader::read_screen_file(read("F.EXE")));
        return screen.block && screen.block->fonts ? screen.block->fonts->set0 : std::vector<u8>{};
    }
};

TEST_F(FontNames, ListNamesTheRomAndTheConsoleCodePages) {
    const Result r = run("make --font list");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(r.out.starts_with("cp437 (8x8 8x14 8x16, IBM's ROM fonts)\n")) << r.out;
    EXPECT_NE(r.out.find("\ncp850 (8x8 8x14 8x16)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ncp866 (8x16)\n"), std::string::npos) << r.out;
}

TEST_F(FontNames, ANameStoresThatFont) {
    const import::ArtFont cp850 =
        import::text_font(import::read_psf(files::read_file("/usr/share/consolefonts/cp850-8x14.psf.gz")));
    EXPECT_EQ(stored_font("cp850-8x14"), cp850.glyphs);
    const std::vector<u8> rom = stored_font("cp437");
    ASSERT_EQ(rom.size(), 256u * 16);
    EXPECT_EQ(rom[0x41 * 16 + 2], 0x10);  // IBM's 8x16 'A' begins on its third line
}

TEST_F(FontNames, AnUnknownNameIsOneLine) {
    file("hello.ans", bytes_of("Hello"));
    const Result r = run("make " + path("hello.ans") + " --font cp999 -o " + path("F.EXE"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: no font cp999: vitrine make --font list names them\n");
}

// ANSI art with a SAUCE record that names this font.
std::vector<u8> named_by_sauce(const std::string& font_name) {
    std::vector<u8> art = bytes_of("Hello\x1a");
    std::vector<u8> record(128, 0);
    std::copy_n("SAUCE00", 7, record.begin());
    record[94] = 1, record[95] = 1, record[96] = 80;
    std::copy(font_name.begin(), font_name.end(), record.begin() + 106);
    art.insert(art.end(), record.begin(), record.end());
    return art;
}

std::vector<u8> console_font(const std::string& file) {
    return import::text_font(import::read_psf(files::read_file("/usr/share/consolefonts/" + file))).glyphs;
}

std::vector<u8> amiga_topaz() {
    return import::read_pixel_outline_font(files::read_file("/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf")).glyphs;
}

// SAUCE font names as ansilove reads them: a code page's font, the
// adapter's own for 437, one line for a font vitrine lacks.
TEST_F(FontNames, SauceFontNamesChooseTheCodePagesFont) {
    const struct {
        std::string font_name, options;
        std::vector<u8> font;  // the font stored, or none
        unsigned rows;
        bool lacking;  // one line says the font is not here
    } cases[] = {
        {"IBM VGA 850", "", console_font("cp850-8x16.psf.gz"), 25, false},
        {"IBM EGA 865", "", console_font("cp865-8x16.psf.gz"), 25, false},
        {"IBM VGA50 857", "", console_font("cp857-8x8.psf.gz"), 50, false},
        {"IBM VGA 437", "", {}, 25, false},
        {"IBM VGA", "", {}, 25, false},
        {"IBM VGA 850", "--font cp866", console_font("cp866-8x16.psf.gz"), 25, false},
        {"Amiga Topaz 1+", "", amiga_topaz(), 25, false},
        {"Amiga Topaz 2", "", amiga_topaz(), 25, false},
        {"Amiga MicroKnight", "", {}, 25, true},
        {"IBM VGA 1251", "", {}, 25, true},
        {"IBM VGA50 866", "", {}, 50, true},
    };
    for (const auto& c : cases) {
        const std::string art = file("art.ans", named_by_sauce(c.font_name));
        const Result r = run("make " + art + " " + c.options + " -o " + path("F.EXE"));
        EXPECT_EQ(r.exit_code, 0) << c.font_name << r.err;
        const std::string note = "vitrine: note: " + art + ": vitrine has no font \"" + c.font_name +
                                 "\" (its SAUCE font): the adapter's own is used\n";
        EXPECT_EQ(r.err.find(note) != std::string::npos, c.lacking) << c.font_name << r.err;
        const reader::ScreenFileInfo info = reader::read_screen_file(read("F.EXE"));
        const writer::StoredScreen screen = reader::stored_screen(info);
        EXPECT_EQ(screen.block && screen.block->fonts ? screen.block->fonts->set0 : std::vector<u8>{}, c.font)
            << c.font_name;
        EXPECT_EQ(info.rows, c.rows) << c.font_name;
        const Result picture = run("render " + art + " -o " + path("f.png"));
        EXPECT_EQ(picture.err, c.lacking ? note : "") << c.font_name;
    }
}

}  // namespace
