// vitrine show in simulated time and in a terminal: what it draws and
// where, the viewer's output and exit code, its trace, its refusals.

#include <string>

#include "cli_run.h"
#include "terminal_run.h"
#include "sim/screen_file_run.h"
#include "support/stored_screens.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace {

using cli_test::Cli;

const std::string HALF_BLOCK = "\xe2\x96\x80";
const std::string ENTER_SCREEN = "\x1b[?1049h";
const std::string LEAVE_SCREEN = "\x1b[?1049l";
const std::string HELLO = "HELLO FROM DOS";

// HELLO in bright white on blue, the rest blanks of the same colours.
std::vector<u8> hello_cells() {
    std::vector<u8> cells;
    for (std::size_t cell = 0; cell < 80 * 25; ++cell) {
        cells.push_back(cell < HELLO.size() ? u8(HELLO[cell]) : u8(' '));
        cells.push_back(0x1F);
    }
    return cells;
}

std::vector<u8> hello_screen() { return writer::build_screen_file(writer::text_screen(80, 25, hello_cells())); }

// Mode 4 with the palette of cyan, magenta and white: the upper 100 scan
// lines colour 1, the lower colour 2.
std::vector<u8> two_colour_cga_screen() {
    writer::StoredScreen screen = testing_support::cga_screen(4);
    for (std::size_t line = 0; line < 200; ++line)
        std::fill_n(screen.rows_data.begin() + line * 80, 80, line < 100 ? 0x55 : 0xAA);
    return writer::build_screen_file(screen);
}

// A drawing as the terminal gets it: home, then rows of cells, each colour
// change one SGR of 24-bit foreground and background.
std::string sgr(const char* foreground, const char* background) {
    return std::string("\x1b[0;38;2;") + foreground + ";48;2;" + background + "m";
}

std::string repeated(const std::string& text, std::size_t times) {
    std::string out;
    while (times--) out += text;
    return out;
}

const char* const BRIGHT_WHITE = "255;255;255";
const char* const BLUE = "0;0;170";
const char* const LIGHT_CYAN = "85;255;255";
const char* const LIGHT_MAGENTA = "255;85;255";

std::string hello_drawing() {
    std::string drawing = "\x1b[H" + sgr(BRIGHT_WHITE, BLUE) + HELLO + std::string(80 - HELLO.size(), ' ');
    for (int row = 1; row < 25; ++row) drawing += "\r\n" + std::string(80, ' ');
    return drawing + "\x1b[0m";
}

// The byte at `at` of a JSON snapshot's hex field.
u8 hex_byte(const std::string& json, const std::string& field, std::size_t at) {
    const std::size_t start = json.find("\"" + field + "\":\"");
    EXPECT_NE(start, std::string::npos) << field;
    return static_cast<u8>(std::stoi(json.substr(start + field.size() + 4 + 2 * at, 2), nullptr, 16));
}

// The cells of the first 80 x 25 page in a JSON snapshot, or where they differ.
std::string page_difference(const std::string& json, const std::vector<u8>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (hex_byte(json, "video", i) != cells[i]) return "video byte " + std::to_string(i);
    return "";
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
    EXPECT_EQ(r.out, hello_drawing() + "\r\n");
}

// 320 x 200 fits the 80 x 25 terminal as 66 x 25 cells, two pixel rows a
// cell: the 100 upper lines fill cell rows 0-11 and the top of row 12.
TEST_F(Cli, ShowDrawsGraphicsAsHalfBlocks) {
    std::string screen = file("cga.exe", two_colour_cga_screen());
    auto r = run("show " + screen + " --adapter cga --keys a --draw");
    EXPECT_EQ(r.exit_code, 0);
    const std::string row = repeated(HALF_BLOCK, 66);
    std::string drawing = "\x1b[H" + sgr(LIGHT_CYAN, LIGHT_CYAN);
    for (int y = 0; y < 25; ++y) {
        if (y) drawing += "\r\n";
        if (y == 12) drawing += sgr(LIGHT_CYAN, LIGHT_MAGENTA);
        if (y == 13) drawing += sgr(LIGHT_MAGENTA, LIGHT_MAGENTA);
        drawing += row;
    }
    EXPECT_EQ(r.out, drawing + "\x1b[0m\r\n");
}

TEST_F(Cli, ShowPassesTheViewersMessageAndTimedKeys) {
    std::string screen = file("view.exe", writer::build_screen_file(testing_support::hercules_screen()));
    auto r = run("show " + screen + " --keys a");
    EXPECT_EQ(r.exit_code, 255);
    EXPECT_EQ(r.out, "\rVIEW.EXE: Screen requires a Monochrome Graphics Adapter.");

    std::string text = file("card.exe", hello_screen());
    EXPECT_EQ(run("show " + text + " /T5 --keys '{tick 3}{ctrl-c}'").exit_code, 255);
    EXPECT_EQ(run("show " + text + " /N").exit_code, 0);
}

// The monitor while waiting holds the stored cells; after the exit the page
// is blank, grey on black, with the cursor on row 23. The trace is the run's.
TEST_F(Cli, ShowWritesSnapshotsAndTrace) {
    const std::vector<u8> bytes = hello_screen();
    std::string screen = file("card.exe", bytes);
    auto r = run("show " + screen + " --keys a --snapshot " + path("shown.json") + " --after " + path("after.json") +
                 " --trace " + path("trace.txt"));
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::string shown = cli_test::slurp(path("shown.json"));
    EXPECT_EQ(shown.rfind("{\"visible\":true,\"kind\":\"text\",\"mode\":3,\"columns\":80,\"rows\":25", 0), 0u) << shown;
    EXPECT_EQ(page_difference(shown, hello_cells()), "");

    std::string after = cli_test::slurp(path("after.json"));
    EXPECT_EQ(after.rfind("{\"visible\":true,\"kind\":\"text\",\"mode\":3,\"columns\":80,\"rows\":25", 0), 0u) << after;
    std::vector<u8> blank;
    for (int cell = 0; cell < 80 * 25; ++cell) blank.insert(blank.end(), {' ', 0x07});
    EXPECT_EQ(page_difference(after, blank), "");
    EXPECT_NE(after.find("\"cursor\":{\"row\":23,\"column\":0,"), std::string::npos) << after;

    sim::ScreenFileRun same;
    same.file = bytes;
    same.program_path = "C:\\CARD.EXE";
    same.machine.trace = sim::TraceDetail::all;
    same.keys = sim::parse_key_script("a");
    const std::string trace = cli_test::slurp(path("trace.txt"));
    EXPECT_EQ(trace, sim::run_screen_file(same).trace.to_string());
    const std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
    EXPECT_NE(last.find(" int 21 ax=4C00 "), std::string::npos) << "the last call is not the exit with code 0: " << last;
}

// What a terminal of the default output modes passes on: a CR before each LF.
std::string with_onlcr(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// In a terminal: the picture in the alternate screen; raw mode while the
// viewer waits, so that a key reaches it alone and Ctrl-C is a key, not a
// signal; the screen and the terminal's modes come back at the exit.
TEST_F(Cli, ShowInATerminalTakesKeysAndPutsTheTerminalBack) {
    const std::string screen = file("menu.exe", hello_screen());
    const struct {
        std::string options, keys;
        int exit_code;
    } cases[] = {
        {"/KYN", "n", 2},
        {"", "\x03", 255},
        {"/T3600", "\x1b", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const cli_test::TerminalRun r =
            cli_test::run_in_terminal(std::string(VITRINE_EXE) + " show " + screen + " " + c.options, HELLO, c.keys);
        EXPECT_EQ(r.exit_code, c.exit_code);
        const std::size_t drawn = r.output.find(with_onlcr("\x1b[2J" + hello_drawing()));
        EXPECT_NE(drawn, std::string::npos) << r.output;
        EXPECT_EQ(r.output.find(ENTER_SCREEN), 0u) << "the alternate screen comes first";
        EXPECT_GT(r.output.rfind(LEAVE_SCREEN), drawn) << "the screen back after the picture";
        EXPECT_EQ(r.during.c_lflag & (ICANON | ECHO | ISIG), 0u) << "not raw while the viewer waits";
        EXPECT_EQ(r.after.c_lflag, r.before.c_lflag);
        EXPECT_EQ(r.after.c_iflag, r.before.c_iflag);
        EXPECT_EQ(r.after.c_oflag, r.before.c_oflag);
        EXPECT_EQ(r.after.c_cc[VMIN], r.before.c_cc[VMIN]);
        EXPECT_EQ(r.after.c_cc[VTIME], r.before.c_cc[VTIME]);
    }
}

// A signal while the viewer waits puts the terminal back too.
TEST_F(Cli, ShowPutsTheTerminalBackOnASignal) {
    const std::string screen = file("menu.exe", hello_screen());
    const cli_test::TerminalRun r = cli_test::run_in_terminal(
        "exec 3<&0; " + std::string(VITRINE_EXE) + " show " + screen + " /KYN <&3 & sleep 1; kill -TERM $!; wait $!",
        HELLO, "");
    EXPECT_EQ(r.exit_code, 128 + SIGTERM);
    EXPECT_GT(r.output.rfind(LEAVE_SCREEN), r.output.find(HELLO));
    EXPECT_EQ(r.after.c_lflag, r.before.c_lflag);
    EXPECT_EQ(r.after.c_iflag, r.before.c_iflag);
}

// The 80 x 25 terminal cuts a screen of 132 columns, which one line says.
TEST_F(Cli, ShowSaysInOneLineWhenTheScreenIsCut) {
    std::vector<u8> cells;
    for (int cell = 0; cell < 132 * 25; ++cell) cells.insert(cells.end(), {static_cast<u8>('A' + cell % 26), 0x1F});
    const std::string screen = file("wide.exe", writer::build_screen_file(writer::text_screen(132, 25, cells, 0x55)));
    const cli_test::TerminalRun r =
        cli_test::run_in_terminal(std::string(VITRINE_EXE) + " show " + screen + " --adapter svga", "ABCDEF", "x");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.output.find("vitrine: the screen of 132 x 25 is cut to the terminal's 80 x 25\r\n"), std::string::npos)
        << r.output.substr(r.output.size() > 200 ? r.output.size() - 200 : 0);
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

// The file's own code runs where DOS runs it: a file cut short of its last
// code, which the host build refuses as no screen file; DOS refuses what is
// no program.
TEST_F(Cli, ShowRunsTheImageOfWhatDosLoads) {
    std::vector<u8> cut_bytes = hello_screen();
    cut_bytes.pop_back();
    std::string cut = file("cut.exe", cut_bytes);
    std::string junk = file("junk.exe", cli_test::bytes_of("not a program"));
    struct Case {
        std::string arguments;
        int exit_code;
        std::string error;
    };
    for (const Case& c : {
             Case{cut + " /N --run image", 0, ""},
             Case{cut + " /N", 126, "vitrine: " + cut + ": not a screen file: compressed data runs past the end of the file\n"},
             Case{junk + " /N --run image", 126, "vitrine: " + junk + ": DOS cannot run the file: it is not an MZ executable\n"},
         }) {
        auto r = run("show " + c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.arguments;
        EXPECT_EQ(r.err, c.error) << c.arguments;
    }
}

}  // namespace
