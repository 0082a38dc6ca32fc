// make --font by the name of a code page, and the list of names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_run.h"
#include "files/whole_file.h"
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
        const writer::StoredScreen screen = writer::stored_screen(writer::read_screen_file(read("F.EXE")));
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

}  // namespace
