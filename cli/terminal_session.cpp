#include "cli/terminal_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "sim/machine.h"
#include "sim/terminal_keys.h"

namespace cli {

namespace {

constexpr double TICKS_PER_SECOND = 1193182.0 / 65536.0;
constexpr int KEY_POLL_MS = 55;

// The alternate screen with the cursor hidden, and back: attributes reset,
// the cursor shown, the screen as it was.
constexpr char ENTER_SCREEN[] = "\x1b[?1049h\x1b[?25l";
constexpr char LEAVE_SCREEN[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr int RESTORING_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE};

termios saved_mode;
volatile sig_atomic_t session_on = 0;

// Only what is safe in a signal handler: write and tcsetattr.
void restore_terminal() {
    if (!session_on) return;
    session_on = 0;
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, LEAVE_SCREEN, sizeof LEAVE_SCREEN - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_mode);
}

void restore_and_die(int signal_number) {
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

std::string read_available() {
    char buffer[64];
    ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

bool wait_for_input(int milliseconds) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    return poll(&fd, 1, milliseconds) > 0;
}

// Types what the terminal has sent; returns whether a key was typed.
bool type_terminal_keys(sim::Machine& machine, sim::TerminalKeys& decoder, int wait_ms) {
    bool typed = false;
    if (wait_for_input(wait_ms)) {
        for (const sim::Key& key : decoder.feed(read_available())) {
            machine.keyboard().type(key);
            typed = true;
        }
    } else if (auto key = decoder.flush_pending()) {
        machine.keyboard().type(*key);
        typed = true;
    }
    return typed;
}

}  // namespace

bool is_terminal(int fd) { return isatty(fd) != 0; }

render::TerminalSize terminal_size(render::TerminalSize fallback) {
    winsize size{};
    if (!is_terminal(STDOUT_FILENO) || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return fallback;
    return {size.ws_col, size.ws_row};
}

TerminalSession::TerminalSession() {
    if (tcgetattr(STDIN_FILENO, &saved_mode) != 0) return;
    termios raw = saved_mode;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    for (int s : RESTORING_SIGNALS) std::signal(s, restore_and_die);
    std::atexit(restore_terminal);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) return;
    std::fflush(stdout);
    session_on = 1;
    [[maybe_unused]] ssize_t written = write(STDOUT_FILENO, ENTER_SCREEN, sizeof ENTER_SCREEN - 1);
}

TerminalSession::~TerminalSession() {
    std::fflush(stdout);
    restore_terminal();
    for (int s : RESTORING_SIGNALS) std::signal(s, SIG_DFL);
}

void TerminalSession::attach(sim::Machine& machine, std::function<void()> before_key_wait,
                             std::function<void()> at_tick) {
    auto decoder = std::make_shared<sim::TerminalKeys>();
    auto start = std::chrono::steady_clock::now();
    u32 first_tick = machine.clock().ticks();
    machine.set_tick_observer([&machine, decoder, start, first_tick, at_tick](u32 tick) {
        auto due = start + std::chrono::duration<double>((tick - first_tick) / TICKS_PER_SECOND);
        std::this_thread::sleep_until(due);
        if (at_tick) at_tick();
        type_terminal_keys(machine, *decoder, 0);
    });
    machine.keyboard().set_wait_hook([&machine, decoder, before_key_wait] {
        if (before_key_wait) before_key_wait();
        while (!type_terminal_keys(machine, *decoder, KEY_POLL_MS)) {
        }
        return true;
    });
}

}  // namespace cli
