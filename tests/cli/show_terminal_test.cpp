// vitrine show in a terminal (a pseudo-terminal here): the picture in the
// alternate screen, the terminal put back as it was on the way out, a signal
// included, and one line when the screen does not fit.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "cli_run.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace {

using cli_test::Cli;

constexpr const char* ENTER_SCREEN = "\x1b[?1049h";
constexpr const char* LEAVE_SCREEN = "\x1b[?1049l";

struct Terminal {
    int master = -1;
    pid_t child = -1;
    std::string output;

    // Reads until the text appears, the child ends or a few seconds pass.
    bool read_until(const std::string& text, std::chrono::milliseconds patience = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + patience;
        while (output.find(text) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd fd{master, POLLIN, 0};
            if (poll(&fd, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return output.find(text) != std::string::npos;
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return output.find(text) != std::string::npos;
    }

    // The picture drawn, and the viewer past its first tick, which empties
    // what was typed ahead.
    bool wait_for_key() {
        if (!read_until("ABCDEF") || !read_until("\x1b[0m")) return false;
        usleep(300'000);
        return true;
    }

    // The child's status once it ends, reading what it writes; a child that
    // does not end within the seconds is killed, which the status shows.
    int wait_exit() {
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            read_until("\x04never", std::chrono::milliseconds(100));
            if (waitpid(child, &status, WNOHANG) == child) return status;
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return status;
    }
};

// vitrine show on a pseudo-terminal of that size, as its standard input,
// output and error.
Terminal start_show(const std::string& file, const std::string& arguments, unsigned short columns = 100,
                    unsigned short rows = 40) {
    Terminal t;
    winsize size{rows, columns, 0, 0};
    t.child = forkpty(&t.master, nullptr, nullptr, &size);
    if (t.child == 0) {
        const std::string command = std::string(VITRINE_EXE) + " show " + file + " " + arguments;
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return t;
}

std::vector<u8> text_file(u16 columns, u16 rows) {
    std::vector<u8> cells;
    for (int cell = 0; cell < columns * rows; ++cell) {
        cells.push_back(static_cast<u8>('A' + cell % 26));
        cells.push_back(0x1F);
    }
    return writer::build_screen_file(writer::text_screen(columns, rows, cells));
}

TEST_F(Cli, ShowDrawsInTheAlternateScreenAndLeavesIt) {
    const std::string screen = file("menu.exe", text_file(80, 25));
    Terminal t = start_show(screen, "/KYN");
    ASSERT_TRUE(t.wait_for_key()) << t.output;
    EXPECT_EQ(t.output.find(ENTER_SCREEN), 0u) << "the alternate screen comes first";
    ASSERT_EQ(write(t.master, "n", 1), 1);
    const int status = t.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::size_t left = t.output.rfind(LEAVE_SCREEN);
    ASSERT_NE(left, std::string::npos);
    EXPECT_GT(left, t.output.find("ABCDEF")) << "the picture is in the alternate screen";
    EXPECT_EQ(t.output.find("\x1b[?25h", t.output.find("ABCDEF")), left - 6) << "the cursor comes back first";
    termios after{};
    ASSERT_EQ(tcgetattr(t.master, &after), 0);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(ICANON | ECHO | ISIG)) << "the line discipline is back";
}

TEST_F(Cli, ShowPutsTheTerminalBackOnASignal) {
    const std::string screen = file("menu.exe", text_file(80, 25));
    Terminal t = start_show(screen, "/KYN");
    ASSERT_TRUE(t.wait_for_key());
    termios raw{};
    ASSERT_EQ(tcgetattr(t.master, &raw), 0);
    EXPECT_EQ(raw.c_lflag & ICANON, 0u) << "the keys come one at a time";
    kill(t.child, SIGTERM);
    const int status = t.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(t.output.rfind(LEAVE_SCREEN), std::string::npos);
}

TEST_F(Cli, ShowSaysInOneLineWhenTheScreenIsCut) {
    const std::string screen = file("wide.exe", text_file(80, 50));
    Terminal t = start_show(screen, "", 60, 20);
    ASSERT_TRUE(t.wait_for_key());
    ASSERT_EQ(write(t.master, "x", 1), 1);
    t.wait_exit();
    EXPECT_NE(t.output.find("vitrine: the screen of 80 x 50 is cut to the terminal's 60 x 20\r\n"), std::string::npos)
        << t.output.substr(t.output.size() > 200 ? t.output.size() - 200 : 0);
}

}  // namespace
