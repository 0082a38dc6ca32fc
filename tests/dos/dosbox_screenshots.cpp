#include "dosbox_screenshots.h"

#include "dosbox.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dos_tests {
namespace {

namespace fs = std::filesystem;

constexpr auto TIME_LIMIT = std::chrono::seconds(40);
constexpr auto FIRST_SHOT = std::chrono::milliseconds(1500);
constexpr auto BETWEEN_SHOTS = std::chrono::milliseconds(300);

// The environment with these variables set anew.
std::vector<std::string> environment_with(const std::vector<std::string>& set) {
    std::vector<std::string> env;
    for (char** var = environ; *var; ++var) {
        const std::string entry(*var);
        const bool replaced = std::any_of(set.begin(), set.end(), [&](const std::string& s) {
            return entry.starts_with(s.substr(0, s.find('=') + 1));
        });
        if (!replaced && !entry.starts_with("SDL_VIDEODRIVER=")) env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    return env;
}

// Starts a program; `output` (a descriptor) takes its standard output and
// error, `extra_fd` is passed on as descriptor 3.
pid_t spawn(std::vector<std::string> argv, std::vector<std::string> env, int output, int extra_fd = -1) {
    std::vector<char*> args, envp;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, 1);
    posix_spawn_file_actions_adddup2(&actions, output, 2);
    if (extra_fd >= 0) posix_spawn_file_actions_adddup2(&actions, extra_fd, 3);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error)
        throw std::runtime_error(fmt::format("cannot start {}: {} (scripts/setup installs it)", argv[0], std::strerror(error)));
    return pid;
}

// A private X display: Xvfb picks a free number and writes it to the pipe.
class VirtualDisplay {
public:
    explicit VirtualDisplay(int log) {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
        // -noreset: the server would reset as a client leaves, turning away the next.
        pid_ = spawn({"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
                     environment_with({}),
                     log, pipe_fds[1]);
        ::close(pipe_fds[1]);
        char number[16] = {};
        const ssize_t n = ::read(pipe_fds[0], number, sizeof number - 1);
        ::close(pipe_fds[0]);
        if (n <= 0) throw std::runtime_error("Xvfb gave no display number");
        name_ = ":";
        name_.append(number, static_cast<std::size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
        wait_until_ready(log);
    }
    ~VirtualDisplay() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return name_; }

private:
    // A client may still be turned away just after the number is written.
    void wait_until_ready(int log) const {
        for (int attempt = 0; attempt < 100; ++attempt) {
            int status = 0;
            ::waitpid(spawn({"xdotool", "getdisplaygeometry"}, environment_with({"DISPLAY=" + name_}), log), &status, 0);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("Xvfb's display " + name_ + " takes no clients");
    }

    pid_t pid_ = -1;
    std::string name_;
};

// The settings of every run, with screenshots into the folder and the
// screen file started by itself.
std::string dosbox_config(const std::string& machine, const fs::path& folder, const std::string& tail) {
    return machine_settings(machine) + fmt::format(R"([dosbox]
captures={}
[sdl]
output=surface
[autoexec]
mount c "{}"
c:
VIEW.EXE{}
exit
)",
                                                   (folder / "shots").string(), folder.string(), tail);
}

// Without a window manager the key goes to the window under the pointer,
// which the DOSBox window at the top left holds.
void type_screenshot_key(const std::vector<std::string>& env, int log) {
    const pid_t pid = spawn({"xdotool", "mousemove", "8", "8", "key", "ctrl+F5"}, env, log);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

std::vector<fs::path> screenshots_in_dosbox(const std::string& machine, const std::vector<u8>& screen_file,
                                            const std::string& tail, const fs::path& folder) {
    std::ofstream(folder / "VIEW.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(screen_file.data()), static_cast<std::streamsize>(screen_file.size()));
    std::ofstream(folder / "dosbox.conf") << dosbox_config(machine, folder, tail);
    fs::create_directories(folder / "shots");
    const int log = ::open((folder / "dosbox.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    VirtualDisplay display(log);
    const std::vector<std::string> env =
        environment_with({"DISPLAY=" + display.name(), "HOME=" + folder.string(), "SDL_AUDIODRIVER=dummy"});
    const pid_t dosbox = spawn({"dosbox", "-conf", (folder / "dosbox.conf").string()}, env, log);

    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (::waitpid(dosbox, &status, WNOHANG) == 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now - start > TIME_LIMIT) {
            ::kill(dosbox, SIGKILL);
            ::waitpid(dosbox, &status, 0);
            ::close(log);
            throw std::runtime_error("dosbox did not finish in time");
        }
        if (now - start > FIRST_SHOT) type_screenshot_key(env, log);
        std::this_thread::sleep_for(BETWEEN_SHOTS);
    }
    ::close(log);
    std::vector<fs::path> shots;
    for (const auto& entry : fs::directory_iterator(folder / "shots")) shots.push_back(entry.path());
    std::sort(shots.begin(), shots.end());  // DOSBox numbers them in order: view_000.png, ...
    return shots;
}

}  // namespace dos_tests
