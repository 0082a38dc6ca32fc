// vitrine show in simulated time: what it draws, the viewer's output and
// exit code, and its refusals.

#include <string>

#include "cli_run.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace {

using cli_test::Cli;

const std::string HALF_BLOCK = "\xe2\x96\x80";

std::vector<u8> hello_screen() {
    std::vector<u8> cells;
    const std::string text = "HELLO FROM DOS";
    for (int cell = 0; cell < 80 * 25; ++cell) {
        cells.push_back(cell < int(text.size()) ? u8(text[cell]) : u8(' '));
        cells.push_back(0x1F);
    }
    return writer::build_screen_file(writer::text_screen(80, 25, cells));
}

std::vector<u8> graphics_screen(u8 type, u16 rows, u16 row_bytes, u8 mode) {
    writer::StoredScreen screen;
    screen.screen_type = type;
    screen.screen_mode = mode;
    screen.rows = rows;
    screen.row_bytes = row_bytes;
    screen.columns = row_bytes;
    screen.rows_data.assign(std::size_t{rows} * row_bytes, 0x55);
    return writer::build_screen_file(screen);
}

TEST_F(Cli, ShowDrawsTheTextScreenAndExitsWithTheViewersCode) {
    std::string screen = file("menu.exe", hello_screen());
    auto r = run("show " + screen + " /KYN --keys xn");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("\x1b[H", 0), 0u);
    EXPECT_NE(r.out.find("HELLO FROM DOS"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("\x1b[0m\r\n"));
}

TEST_F(Cli, ShowDrawsGraphicsAsHalfBlocks) {
    std::string screen = file("cga.exe", graphics_screen(0x11, 200, 80, 4));
    auto r = run("show " + screen + " --adapter cga --keys a");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find(HALF_BLOCK), std::string::npos);
}

TEST_F(Cli, ShowPassesTheViewersMessageAndTimedKeys) {
    std::string screen = file("view.exe", graphics_screen(0x22, 348, 90, 7));
    auto r = run("show " + screen + " --keys a");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, "\rVIEW.EXE: Screen requires a Monochrome Graphics Adapter.");

    std::string text = file("card.exe", hello_screen());
    EXPECT_EQ(run("show " + text + " /T5 --keys '{tick 3}{ctrl-c}'").exit_code, 255);
    EXPECT_EQ(run("show " + text + " /N").exit_code, 0);
}

TEST_F(Cli, ShowWritesSnapshotsAndTrace) {
    std::string screen = file("card.exe", hello_screen());
    auto r = run("show " + screen + " --keys a --snapshot " + path("shown.json") + " --after " + path("after.json") +
                 " --trace " + path("trace.txt"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string shown = cli_test::slurp(path("shown.json"));
    EXPECT_EQ(shown.rfind("{\"visible\":true,\"kind\":\"text\",\"mode\":3,\"columns\":80,\"rows\":25", 0), 0u) << shown;
    EXPECT_NE(cli_test::slurp(path("after.json")).find("\"kind\":\"text\""), std::string::npos);
    EXPECT_NE(cli_test::slurp(path("trace.txt")).find("int 21 ax=4C00"), std::string::npos);
}

TEST_F(Cli, ShowRefusesWhatItCannotRun) {
    std::string junk = file("junk.exe", cli_test::bytes_of("not a program"));
    auto r = run("show " + junk);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + junk + ": not a screen file: not an MZ executable\n");

    std::string screen = file("menu.exe", hello_screen());
    r = run("show " + screen + " /KYN --keys x");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + screen + ": the viewer waits for a key and no key is left to type\n");

    r = run("show " + screen + " --keys '{f11}'");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: key list: unknown key {f11}\n");
}

}  // namespace
