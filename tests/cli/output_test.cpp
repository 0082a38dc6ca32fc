// Where the commands write: never over one of their inputs, and a killed run
// leaves no temporary file.
#include <fmt/core.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "cli_run.h"

// Runs the vitrine program as a separate process and judges it by its exit code, its error text
// and the files left behind. The first test gives commands an output that is also their input,
// directly or through a link, and compares the inputs' bytes before and after. The second spawns a
// batch render, kills it once its output folder has an entry, and checks the names left there.
extern char** environ;

namespace {

using namespace cli_test;

class Output : public Cli {};

TEST_F(Output, OntoAnInputIsRefusedUnderAnyName) {
    const std::string art = file("art.ans", bytes_of("Hello"));
    const std::string picture = path("art.png");
    ASSERT_EQ(run("make " + art + " -o " + path("SCREEN.EXE")).exit_code, 0);
    ASSERT_EQ(run("render " + art + " -o " + picture).exit_code, 0);
    const std::string screen = path("SCREEN.EXE");
    // The target is relative, so it resolves in the folder that holds the link. This link and the
    // hard link below give an input a second path, which comparing names alone would not catch.
    fs::create_symlink("art.ans", folder_ / "link.ans");
    fs::create_hard_link(screen, folder_ / "HARD.EXE");
    const std::vector<u8> art_bytes = read("art.ans"), screen_bytes = read("SCREEN.EXE"), png_bytes = read("art.png");
    const struct {
        std::string arguments, output, input;
    } cases[] = {
        {"make " + art + " -o " + art, art, art},
        {"make " + art + " -o " + path("link.ans"), path("link.ans"), art},
        {"extract " + screen + " --format raw -o " + path("HARD.EXE"), path("HARD.EXE"), screen},
        {"restub " + screen + " -o " + screen, screen, screen},
        {"render " + picture + " -o " + picture, picture, picture},
        {"show " + screen + " --keys x --trace " + screen, screen, screen},
    };
    for (const auto& c : cases) {
        const Result r = run(c.arguments);
        EXPECT_EQ(r.exit_code, c.arguments.starts_with("show") ? 126 : 1) << c.arguments;
        // The message gives both paths as typed, so a link appears under its own name beside the
        // input it leads to.
        EXPECT_EQ(r.err,
                  fmt::format("vitrine: {}: it is the input {}: the output would destroy it\n", c.output, c.input))
            << c.arguments;
    }
    EXPECT_EQ(read("art.ans"), art_bytes);
    EXPECT_EQ(read("SCREEN.EXE"), screen_bytes);
    EXPECT_EQ(read("art.png"), png_bytes);
}

// The temporary file has no name until it is whole, so however soon the kill
// comes, the folder holds pictures and nothing else.
TEST_F(Output, KillDuringABatchRenderLeavesNoTemporaryFile) {
    std::vector<std::string> arguments = {VITRINE_EXE, "render", "--jobs", "2", "-o", path("out")};
    std::string rows;
    // Pieces tall enough that the batch is still at work when the kill comes.
    for (int row = 0; row < 1000; ++row) rows += fmt::format("\x1b[{}m row {} of art to render\r\n", 31 + row % 7, row);
    for (int i = 0; i < 200; ++i) arguments.push_back(file(fmt::format("art{}.ans", i), bytes_of(rows)));
    std::vector<char*> argv;
    // argv borrows each string's buffer, so arguments must be complete by now: a later push_back
    // could move the strings and leave these pointers dangling.
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    while (!fs::exists(folder_ / "out") || fs::is_empty(folder_ / "out"))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A render that finished early would pass the loop below and prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the render ended before the kill";
    for (const auto& entry : fs::directory_iterator(folder_ / "out"))
        EXPECT_TRUE(entry.path().extension() == ".png" && !entry.path().filename().string().starts_with("."))
            << entry.path();
}

}  // namespace
