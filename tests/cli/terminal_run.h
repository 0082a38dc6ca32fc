#pragma once
// A command run on a pseudo-terminal of its own, as a user at a terminal runs
// it: keys typed in, what the terminal showed, the exit code, and the
// terminal's modes before, during and after.

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace cli_test {

struct TerminalRun {
    int exit_code = -1;  // -1: ended by a signal, or killed when it never ended
    std::string output;  // all that the terminal received
    termios before{}, during{}, after{};  // during: when `ready` first showed
};

namespace terminal_detail {

constexpr int POLL_MS = 250;
constexpr auto GIVE_UP = std::chrono::seconds(60);

[[noreturn]] inline void exec_on(int terminal, const std::string& command) {
    ::setsid();
    ::ioctl(terminal, TIOCSCTTY, 0);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal, fd);
    ::close(terminal);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
}

// Reads what the terminal has for us within `wait_ms`; false when nothing came.
inline bool read_some(int master, std::string& output, int wait_ms) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, wait_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

}  // namespace terminal_detail

// Runs `command` with sh on a new 80 x 25 pseudo-terminal. Once `ready` has
// shown in the output and a quarter second has passed without more, types
// `keys`; again after each quiet quarter second while the terminal is in raw
// mode, since a program that empties type-ahead loses a key typed before.
inline TerminalRun run_in_terminal(const std::string& command, const std::string& ready, const std::string& keys) {
    using namespace terminal_detail;
    TerminalRun run;
    int master = -1, terminal = -1;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master, &terminal, nullptr, nullptr, &size) != 0) return run;
    ::tcgetattr(terminal, &run.before);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(master);
        exec_on(terminal, command);
    }
    const auto give_up = std::chrono::steady_clock::now() + GIVE_UP;
    bool seen_ready = false, typed = false;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        if (read_some(master, run.output, POLL_MS)) continue;
        if (!seen_ready && run.output.find(ready) != std::string::npos) {
            seen_ready = true;
            ::tcgetattr(terminal, &run.during);
        }
        termios now{};
        ::tcgetattr(terminal, &now);
        if (!seen_ready || (typed && (now.c_lflag & ICANON))) continue;
        if (::write(master, keys.data(), keys.size()) < 0) break;
        typed = true;
    }
    while (terminal_detail::read_some(master, run.output, 50)) {
    }
    ::tcgetattr(terminal, &run.after);
    ::close(master);
    ::close(terminal);
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    return run;
}

}  // namespace cli_test
