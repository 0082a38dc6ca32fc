// Played ANSI art through the program: make --play and its refusals, the
// hint for art that looks like an animation, what info says of the stream,
// and show playing it: timed keys during the playback, the monitor at
// chosen moments, and a terminal that shows it as it plays.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli_run.h"
#include "files/whole_file.h"
#include "import/animation.h"
#include "import/ansi.h"
#include "reader/screen_file_reader.h"
#include "support/played_streams.h"
#include "terminal_run.h"
#include "writer/screen_file.h"

namespace {

using namespace cli_test;

const std::string SPINNER = std::string(VITRINE_SOURCE_DIR) + "/examples/moving/spinner.ans";
const std::string STILL = std::string(VITRINE_SOURCE_DIR) + "/examples/colours.ans";
const std::string HINT = "vitrine: note: " + SPINNER +
                         ": it draws over itself as an animation does: --play stores it to play as it arrives\n";

std::vector<u8> screen_cells(const std::string& json) {
    const std::vector<u8> video = snapshot_video(json);
    return {video.begin(), video.begin() + 4000};
}

const import::Animation& spinner() {
    static const import::Animation animation = import::play_ansi(files::read_file(SPINNER), std::nullopt, 25).animation;
    return animation;
}

std::vector<u8> spinner_at(u32 characters) {
    import::AnimationPlayer player(spinner());
    player.advance(characters);
    return player.cells();
}

TEST_F(Cli, MakePlayStoresTheStreamAtItsPace) {
    const struct {
        std::string option;
        u16 rate;
    } cases[] = {{"--play", 1440}, {"--play 2400", 240}, {"--play 115200", 11520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const Result r = run("make " + SPINNER + " " + c.option + " -o " + path("SPIN.EXE"));
        ASSERT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.err.find("note"), std::string::npos) << "no hint with --play";
        const reader::ScreenFileInfo info = reader::read_screen_file(read("SPIN.EXE"));
        ASSERT_TRUE(info.extension && info.extension->play);
        EXPECT_EQ(info.extension->play->rate, c.rate);
        EXPECT_EQ(info.extension->play->length, spinner().length);
        EXPECT_EQ(info.rows_data, writer::text_screen(80, 25, spinner_at(spinner().length)).rows_data)
            << "the first screen is the last frame";
    }
    // The art right after --play is the art, not its rate.
    ASSERT_EQ(run("make " + SPINNER + " --play -o " + path("SPIN.EXE")).exit_code, 0);
    const std::vector<u8> art_first = read("SPIN.EXE");
    ASSERT_EQ(run("make --play " + SPINNER + " -o " + path("SPIN.EXE")).exit_code, 0);
    EXPECT_EQ(read("SPIN.EXE"), art_first);
}

TEST_F(Cli, MakeHintsAtAnimationsAndRefusesToPlayOtherArt) {
    EXPECT_EQ(run("make " + SPINNER + " -o " + path("SPIN.EXE")).err.substr(0, HINT.size()), HINT);
    EXPECT_EQ(run("make " + STILL + " -o " + path("STILL.EXE")).err.find("note"), std::string::npos);
    const std::string bin = file("art.bin", {'A', 0x07, 'B', 0x07});
    const struct {
        std::string arguments, error;
        int exit_code;
    } cases[] = {
        {"make " + bin + " --play -o " + path("A.EXE"), "vitrine: " + bin + ": --play plays ANSI art, not bin art\n", 1},
        {"make " + SPINNER + " --play 299 -o " + path("A.EXE"),
         "vitrine: --play: Value 299 not in range 300 to 115200 (see 'vitrine --help')\n", 2},
    };
    for (const auto& c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err, c.error);
        EXPECT_FALSE(fs::exists(path("A.EXE")));
    }
}

TEST_F(Cli, InfoSaysWhatTheStreamHolds) {
    ASSERT_EQ(run("make " + SPINNER + " --play 2400 -o " + path("SPIN.EXE")).exit_code, 0);
    const Result r = run("info " + path("SPIN.EXE"));
    EXPECT_NE(r.out.find(fmt::format("plays: 5.73 s at 2400 baud, {} steps of 1376 characters in 1 block of ",
                                     spinner().steps.size())),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("play rate: 240 characters a second\nplay length: 1376 characters\nplay blank: attribute 07h\n"),
              std::string::npos)
        << r.out;
}

// A played file's picture is its last frame, the screen it stores: the
// picture of the same art made to stand still.
TEST_F(Cli, RenderDrawsAPlayedFilesLastFrame) {
    ASSERT_EQ(run("make " + SPINNER + " --play -o " + path("SPIN.EXE")).exit_code, 0);
    ASSERT_EQ(run("make " + SPINNER + " -o " + path("STILL.EXE")).exit_code, 0);
    for (const char* build : {"core", "image"}) {
        SCOPED_TRACE(build);
        const std::string run_as = std::string(" --run ") + build;
        ASSERT_EQ(run("render " + path("SPIN.EXE") + run_as + " -o " + path("spin.png")).exit_code, 0);
        ASSERT_EQ(run("render " + path("STILL.EXE") + run_as + " -o " + path("still.png")).exit_code, 0);
        EXPECT_EQ(read("spin.png"), read("still.png"));
    }
}

// The monitor at a moment is taken at the tick nearest it: within a tick
// and the frame before the viewer's last reading of the time.
TEST_F(Cli, ShowTakesTheMonitorAtChosenMomentsOfThePlayback) {
    ASSERT_EQ(run("make " + SPINNER + " --play -o " + path("SPIN.EXE")).exit_code, 0);
    const Result r = run("show " + path("SPIN.EXE") + " --keys x --snapshots " + path("shots") + " --at 0.25,0.5,1,60");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "vitrine: note: the viewer ended before 60 s: no at-60.json\n");
    constexpr double TICK = 65536.0 / 1193182, FRAME = 1.0 / 60;
    for (double seconds : {0.25, 0.5, 1.0}) {
        SCOPED_TRACE(seconds);
        const std::vector<u8> cells = screen_cells(slurp(path(fmt::format("shots/at-{}.json", seconds))));
        bool matched = false;
        for (u32 c = static_cast<u32>((seconds - TICK - FRAME) * 1440); c <= (seconds + TICK) * 1440 && !matched; ++c)
            matched = cells == spinner_at(c);
        EXPECT_TRUE(matched);
    }
    EXPECT_EQ(screen_cells(slurp(path("shots/wait-001.json"))), spinner_at(spinner().length));
    EXPECT_EQ(run("show " + path("SPIN.EXE") + " --keys x --at 1").err,
              "vitrine: --at takes snapshots in simulated time: give --snapshots DIR and --keys (see 'vitrine --help')\n");
    EXPECT_EQ(run("show " + path("SPIN.EXE") + " --keys x --snapshots " + path("shots") + " --at 1,x").err,
              "vitrine: --at: 'x' is not a moment in seconds (1.5) (see 'vitrine --help')\n");
}

// A timed key lands during the playback: the last frame shows at once, and
// the key is not the wait's, which the next key ends.
TEST_F(Cli, ShowTypesTimedKeysDuringThePlayback) {
    ASSERT_EQ(run("make " + SPINNER + " --play 300 -o " + path("SPIN.EXE")).exit_code, 0);
    const Result r = run("show " + path("SPIN.EXE") + " /KY --keys '{tick 5}ay' --snapshots " + path("shots"));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(screen_cells(slurp(path("shots/wait-001.json"))), spinner_at(spinner().length));
    EXPECT_FALSE(fs::exists(path("shots/wait-002.json")));
}

// In a terminal the stream is drawn as it plays, at the pace of real time.
TEST_F(Cli, ShowPlaysTheStreamInATerminal) {
    const std::string screen =
        file("typed.exe", writer::build_screen_file(testing_support::played_screen(testing_support::typed_stream())));
    const cli_test::TerminalRun r = cli_test::run_in_terminal(std::string(VITRINE_EXE) + " show " + screen, "the last", "x");
    EXPECT_EQ(r.exit_code, 0);
    const std::size_t during = r.output.find("ALL AT ONCE");
    EXPECT_NE(during, std::string::npos) << "a frame before the clear";
    EXPECT_GT(r.output.find("the last"), during);
}

}  // namespace
