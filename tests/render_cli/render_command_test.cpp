// vitrine render: what goes where, what one bad file does to a batch, and
// that the picture is the one the viewer shows.
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/art_files.h"
#include "cli/cli_run.h"
#include "pictures.h"

namespace {

using namespace cli_test;
using namespace render_cli_test;

// A Hercules picture: 720 x 348, black and white.
std::vector<u8> hercules_png() { return png(720, 348, 0x000000, 0xFFFFFF); }

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    std::sort(lines.begin(), lines.end());
    return lines;
}

class Render : public Cli {};

TEST_F(Render, ArtIsShownAsTheScreenFileThatMakeWrites) {
    const std::string art = file("art.ans", ansi_rows(25));
    ASSERT_EQ(run("make " + art + " -o " + path("ART.EXE")).exit_code, 0);
    ASSERT_EQ(run("extract " + path("ART.EXE") + " -o " + path("extracted.png")).exit_code, 0);
    const Result from_art = run("render " + art + " -o " + path("art.png"));
    EXPECT_EQ(from_art.exit_code, 0);
    EXPECT_EQ(from_art.out + from_art.err, "");
    const Result from_screen_file = run("render " + path("ART.EXE") + " -o " + path("screen.png"));
    EXPECT_EQ(from_screen_file.exit_code, 0);
    const Pixels picture = read_pixels(path("art.png"));
    EXPECT_EQ(picture.width, 720u);
    EXPECT_EQ(picture.height, 400u);
    EXPECT_EQ(picture.rgb, read_pixels(path("extracted.png")).rgb);
    EXPECT_EQ(picture.rgb, read_pixels(path("screen.png")).rgb);
}

// Art taller than the screen is drawn whole, its screen file as its first
// screen; --screen and --whole choose the other.
// 210 rows: more than one snapshot's video memory holds, the last few no
// screen's worth, and the picture no taller than the rows.
TEST_F(Render, ArtTallerThanTheScreenIsDrawnWhole) {
    const std::vector<u8> tall = ansi_rows(210);
    file("tall.ans", tall);
    file("first.ans", ansi_rows(25));
    ASSERT_EQ(run("make " + path("tall.ans") + " -o " + path("TALL.EXE")).exit_code, 0);
    ASSERT_EQ(run("render " + path("tall.ans") + " " + path("first.ans") + " -o " + path("out")).exit_code, 0);
    const Pixels whole = read_pixels(path("out/tall.ans.png"));
    EXPECT_EQ(whole.height, 210u * 16);
    const Pixels first = read_pixels(path("out/first.ans.png"));
    EXPECT_TRUE(std::equal(first.rgb.begin(), first.rgb.end(), whole.rgb.begin())) << "the first screen on top";

    ASSERT_EQ(run("render " + path("tall.ans") + " --screen -o " + path("screen.png")).exit_code, 0);
    EXPECT_EQ(read_pixels(path("screen.png")).rgb, first.rgb);
    ASSERT_EQ(run("render " + path("TALL.EXE") + " -o " + path("file.png")).exit_code, 0);
    EXPECT_EQ(read_pixels(path("file.png")).rgb, first.rgb);
    ASSERT_EQ(run("render " + path("TALL.EXE") + " --whole -o " + path("file_whole.png")).exit_code, 0);
    EXPECT_EQ(read_pixels(path("file_whole.png")).rgb, whole.rgb);
    ASSERT_EQ(run("render " + path("TALL.EXE") + " --whole --aspect -o " + path("stretched.png")).exit_code, 0);
    EXPECT_EQ(read_pixels(path("stretched.png")).height, 210u * 16 * 540 / 400) << "rows stretched as the screen's";
}

// 15 bytes that put the cursor 65535 rows down: the canvas stops at 10,000
// rows, and the picture at the rows that its pixel bound holds, so the
// render stays far below 512 MB.
TEST_F(Render, CursorJumpStaysWithinTheMemoryBound) {
    const std::string jump = file("jump.ans", bytes_of("\x1b[65535;65535Hx"));
    const Result r = run("render " + jump + " -o " + path("jump.png"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "vitrine: note: " + jump +
                         ": its piece of 9999 rows is cut to 3472 in the picture, which holds at most 40 million pixels\n");
    EXPECT_EQ(read_pixels(path("jump.png")).height, 3472u * 16);
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    EXPECT_LT(children.ru_maxrss, 512L << 10) << "kilobytes at the most of any command run";
}

TEST_F(Render, ScaleAndAspect) {
    const std::string art = file("art.ans", ansi_rows(25));
    ASSERT_EQ(run("render " + art + " -o " + path("big.png") + " --scale 2 --aspect").exit_code, 0);
    const Pixels big = read_pixels(path("big.png"));
    EXPECT_EQ(big.width, 1440u);
    EXPECT_EQ(big.height, 1080u);
}

TEST_F(Render, TheAdapterIsAnyPreset) {
    const std::string picture = file("herc.png", hercules_png());
    const Result refused = run("render " + picture + " -o " + path("on_vga.png"));
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.err, "vitrine: " + picture +
                               ": the viewer refuses it on a simulated vga: HERC.EXE: Screen requires a Monochrome "
                               "Graphics Adapter.\n");
    EXPECT_FALSE(fs::exists(path("on_vga.png")));
    ASSERT_EQ(run("render " + picture + " --adapter hercules -o " + path("shown.png")).exit_code, 0);
    const Pixels shown = read_pixels(path("shown.png"));
    EXPECT_EQ(shown.width, 720u);
    EXPECT_EQ(shown.height, 348u);
    EXPECT_EQ(shown.at(1, 0), 0xAAAAAAu);  // a graphics pixel lacks the intensity signal
    EXPECT_EQ(shown.at(0, 0), 0x000000u);
}

TEST_F(Render, EachFileGivesItsNameInTheFolderAndBadOnesAreSkipped) {
    fs::create_directories(path("a"));
    fs::create_directories(path("b"));
    file("a/art.ans", ansi_rows(25));
    file("b/art.ans", ansi_rows(25));
    file("art.bin", patterned_cells(80 * 25));
    file("form.bin", patterned_cells(80 * 25));
    file("empty.ans", {});
    file("note.xyz", bytes_of("hello"));
    file("fake.exe", bytes_of("MZhello"));
    file("huge.bin", {});
    fs::resize_file(path("huge.bin"), (16u << 20) + 1);
    const std::string inputs = path("a/art.ans") + " " + path("empty.ans") + " " + path("form.bin") + " " +
                               path("note.xyz") + " " + path("missing.ans") + " " + path("fake.exe") + " " +
                               path("huge.bin") + " " + path("art.bin") + " " + path("b/art.ans");
    const Result r = run("render " + inputs + " -o " + path("out/pictures"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    // Files are rendered at once, so their lines come in any order.
    const std::string expected =
        "vitrine: " + path("empty.ans") + ": the file is empty\n" + "vitrine: " + path("note.xyz") +
        ": the kind of art is not known: give --type ansi, bin, xbin, adf, raw, png, pcboard, tundra or idf\n" + "vitrine: " +
        path("missing.ans") + ": cannot open: No such file or directory\n" + "vitrine: " + path("fake.exe") +
        ": not a screen file: shorter than a screen file header (7 of 4336 bytes)\n" + "vitrine: " +
        path("huge.bin") + ": it is larger than 16 MiB\n" + "vitrine: " + path("b/art.ans") + ": its picture " +
        path("out/pictures/art.ans.png") + " is already that of " + path("a/art.ans") + "\n";
    EXPECT_EQ(lines_of(r.err), lines_of(expected));
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(path("out/pictures"))) written.push_back(entry.path().filename());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"art.ans.png", "art.bin.png", "form.bin.png"}));
}

TEST_F(Render, OnePngFileTakesOneInput) {
    const std::string art = file("art.ans", ansi_rows(25));
    const Result r = run("render " + art + " " + art + " -o " + path("x.png"));
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "vitrine: 2 files cannot all go to " + path("x.png") +
                         ": give a folder for -o (see 'vitrine --help')\n");
    const Result single = run("render " + art + " -o " + path("folder"));
    EXPECT_EQ(single.exit_code, 0);
    EXPECT_TRUE(fs::exists(path("folder/art.ans.png")));
}

TEST_F(Render, DashWritesThePictureToStandardOutput) {
    const std::string art = file("art.ans", ansi_rows(25));
    ASSERT_EQ(run("render " + art + " -o " + path("art.png")).exit_code, 0);
    const Result r = run("render " + art + " -o -");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(bytes_of(r.out), read("art.png"));
    EXPECT_FALSE(fs::exists(path("-")));
    const Result two = run("render " + art + " " + art + " -o -");
    EXPECT_EQ(two.exit_code, 2);
    EXPECT_EQ(two.err, "vitrine: 2 files cannot all go to standard output: give a folder for -o (see 'vitrine --help')\n");
}

// 24 colours of today's codes: one line says how many were merged, and the
// picture shows the palette chosen for them.
TEST_F(Render, ColoursBeyondSixteenAreMergedWithANote) {
    std::string text;
    for (unsigned i = 0; i < 24; ++i) text += fmt::format("\x1b[48;2;{};{};{}m ", 10 * i, 255 - 10 * i, 128);
    text += "\x1b[0m\x1b[38;5;196;48;5;21mX";
    const std::string art = file("modern.ans", bytes_of(text));
    const Result r = run("render " + art + " -o " + path("modern.png"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "vitrine: note: " + art + ": 27 colours merged into a palette of 16\n");
    const Pixels picture = read_pixels(path("modern.png"));
    for (unsigned i = 0; i < 24; ++i) {
        const u32 shown = picture.at(9 * i + 4, 8);
        EXPECT_NEAR(int(shown >> 16), int(10 * i), 16) << i;
        EXPECT_NEAR(int(shown >> 8 & 0xFF), int(255 - 10 * i), 16) << i;
    }
    const Result made = run("make " + art + " -o " + path("MODERN.EXE"));
    EXPECT_EQ(made.exit_code, 0);
    EXPECT_EQ(made.err.substr(0, made.err.find('\n') + 1), "vitrine: note: " + art + ": 27 colours merged into a palette of 16\n");
}

TEST_F(Render, AFolderThatCannotBeMadeIsReported) {
    const std::string art = file("art.ans", ansi_rows(25));
    file("in_the_way", bytes_of("x"));
    const Result r = run("render " + art + " -o " + path("in_the_way/out"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "vitrine: " + path("in_the_way/out") + ": cannot make the folder: Not a directory\n");
}

// Standard error as a terminal shows it, standard output thrown away.
std::string terminal_errors(const std::string& arguments) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        const std::string command = std::string(VITRINE_EXE) + " " + arguments;
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string seen;
    char buffer[4096];
    for (ssize_t n; (n = ::read(terminal, buffer, sizeof buffer)) > 0;) seen.append(buffer, std::size_t(n));
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

TEST_F(Render, ShowsProgressOnlyOnATerminal) {
    const std::string one = file("one.ans", ansi_rows(25)), two = file("two.ans", ansi_rows(25));
    const std::string arguments = "render " + one + " " + two + " -o " + path("out") + " --jobs 1";
    EXPECT_EQ(terminal_errors(arguments), "\rrendering [..............................] 0/2"
                                          "\rrendering [###############...............] 1/2"
                                          "\rrendering [##############################] 2/2"
                                          "\r\x1b[K");
    EXPECT_EQ(run(arguments).err, "");
}

}  // namespace
