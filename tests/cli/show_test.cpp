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

// The picture goes to standard output only on a terminal or with --draw.
TEST_F(Cli, ShowDrawsTheTextScreenOnlyWhenAsked) {
    std::string screen = file("menu.exe", hello_screen());
    auto r = run("show " + screen + " /KYN --keys xn");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    r = run("show " + screen + " /KYN --keys xn --draw");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out.rfind("\x1b[H", 0), 0u);
    EXPECT_NE(r.out.find("HELLO FROM DOS"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("\x1b[0m\r\n"));
}

TEST_F(Cli, ShowDrawsGraphicsAsHalfBlocks) {
    std::string screen = file("cga.exe", graphics_screen(0x11, 200, 80, 4));
    auto r = run("show " + screen + " --adapter cga --keys a --draw");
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

// Each kind of event, one a line: a DOS call, a port write, the status
// port's reads, the interrupt flag; on standard error for "-".
TEST_F(Cli, ShowTracesEveryCallPortAccessAndInterruptFlag) {
    std::string screen = file("card.exe", hello_screen());
    auto r = run("show " + screen + " --keys a --trace -");
    ASSERT_EQ(r.exit_code, 0);
    for (const char* event : {"     0 visible int 10 ax=0500 ", "     0 visible in 03DA ", " out 03C0 00\n", " cli\n",
                              " sti\n", " int 21 ax=4C00 "})
        EXPECT_NE(r.err.find(event), std::string::npos) << event;
    std::size_t lines = 0;
    for (char c : r.err) lines += c == '\n';
    EXPECT_GT(lines, 10000u) << "every poll of the status port";
}

// The exit code alone tells the viewer's answers from vitrine's own outcomes.
TEST_F(Cli, ShowExitCodesCannotBeMistaken) {
    std::string screen = file("menu.exe", hello_screen());
    std::string junk = file("junk.exe", cli_test::bytes_of("not a program"));
    struct Case {
        std::string arguments;
        int exit_code;
        std::string error;
    };
    for (const Case& c : {
             Case{screen + " /KYN --keys y", 1, ""},
             Case{screen + " /KYN --keys n", 2, ""},
             Case{screen + " /KYN --keys x", 125,
                  "vitrine: " + screen + ": the viewer waits for a key and no key is left to type\n"},
             Case{junk + " /KYN", 126, "vitrine: " + junk + ": not a screen file: not an MZ executable\n"},
             Case{screen + " /KYN --keys '{f11}'", 127, "vitrine: key list: unknown key {f11} (see 'vitrine --help')\n"},
             Case{screen + " /KYN --entry-rows 43 --adapter cga", 127,
                  "vitrine: adapter preset 'cga': text rows other than 25 need an active EGA or VGA (see 'vitrine --help')\n"},
             Case{screen + " /KYN --frobnicate", 127,
                  "vitrine: The following argument was not expected: --frobnicate (see 'vitrine --help')\n"},
         }) {
        auto r = run("show " + c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.arguments;
        EXPECT_EQ(r.err, c.error) << c.arguments;
    }
}

}  // namespace
