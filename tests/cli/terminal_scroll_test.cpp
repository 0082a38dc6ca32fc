// vitrine show in a terminal: a tall piece scrolls with the terminal's page
// keys, and the drawing follows.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"
#include "support/real_art.h"

namespace {

using namespace cli_test;

// A terminal with `vitrine show` running in it.
class ShowInTerminal {
public:
    explicit ShowInTerminal(const std::string& screen_file) {
        child_ = ::forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            ::execl(VITRINE_EXE, VITRINE_EXE, "show", screen_file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~ShowInTerminal() {
        if (terminal_ >= 0) ::close(terminal_);
    }

    // Reads what the terminal shows until `text` appears in it; false when
    // the program ends or goes quiet for long first.
    bool wait_for(const std::string& text) {
        char buffer[4096];
        while (seen_.find(text) == std::string::npos) {
            pollfd fd{terminal_, POLLIN, 0};
            if (::poll(&fd, 1, QUIET_MS) <= 0) return false;
            const ssize_t n = ::read(terminal_, buffer, sizeof buffer);
            if (n <= 0) return false;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        seen_.erase(0, seen_.find(text) + text.size());
        return true;
    }
    void type(const std::string& keys) { ASSERT_EQ(::write(terminal_, keys.data(), keys.size()), ssize_t(keys.size())); }
    int exit_code() {
        wait_for("\x01");  // drains the output to the end
        int status = 0;
        ::waitpid(child_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    static constexpr int QUIET_MS = 20000;
    int terminal_ = -1;
    pid_t child_ = -1;
    std::string seen_;
};

TEST_F(Cli, ShowScrollsWithTheTerminalsPageKeys) {
    const testing_support::RealArt art = testing_support::ansi_art("tall.ans", 80, 60, 1, false);
    ASSERT_EQ(run("make " + file(art.name, art.bytes) + " -o " + path("TALL.EXE")).exit_code, 0);
    ShowInTerminal show(path("TALL.EXE"));
    ASSERT_TRUE(show.wait_for("part 0001")) << "the first screen, rows 0-24";
    show.type("\x1b[6~");
    ASSERT_TRUE(show.wait_for("part 0002")) << "PgDn: rows 25-49";
    show.type("\x1b[H");
    ASSERT_TRUE(show.wait_for("part 0001")) << "Home: the first screen again";
    show.type("x");
    EXPECT_EQ(show.exit_code(), 0);
}

}  // namespace
