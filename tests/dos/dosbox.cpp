#include "dosbox.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace dos_tests {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_KEYS = 16;
constexpr std::size_t NAME_FIELD = 16;
constexpr std::size_t TAIL_FIELD = 128;

std::vector<u8> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string read_text(const fs::path& path) {
    const std::vector<u8> bytes = read_bytes(path);
    return {bytes.begin(), bytes.end()};
}

void write_bytes(const fs::path& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(fmt::format("cannot write {}", path.string()));
}

void put_word(std::vector<u8>& bytes, u16 word) {
    bytes.push_back(low_byte(word));
    bytes.push_back(high_byte(word));
}

// RUN.PAR as HARNESS.COM reads it.
std::vector<u8> harness_parameters(const DosboxJob& job) {
    if (job.tail.size() > TAIL_FIELD - 2) throw std::runtime_error("command tail longer than 126 bytes");
    if (job.keys.size() > MAX_KEYS) throw std::runtime_error("more than 16 keys scheduled");
    std::vector<u8> bytes(SCREEN_FILE_NAME, SCREEN_FILE_NAME + std::strlen(SCREEN_FILE_NAME));
    bytes.resize(NAME_FIELD);
    bytes.push_back(static_cast<u8>(job.tail.size()));
    bytes.insert(bytes.end(), job.tail.begin(), job.tail.end());
    bytes.push_back('\r');
    bytes.resize(NAME_FIELD + TAIL_FIELD);
    put_word(bytes, static_cast<u16>(job.keys.size()));
    for (const ScheduledKey& key : job.keys) {
        put_word(bytes, key.tick);
        put_word(bytes, key.key);
    }
    bytes.resize(NAME_FIELD + TAIL_FIELD + 2 + 4 * MAX_KEYS);
    put_word(bytes, job.free_paragraphs.value_or(0));
    return bytes;
}

}  // namespace

// Fixed cycles tie the viewer's progress to the emulated ticks, however busy
// the host is; a 386 core holds the viewer to its instruction set.
std::string machine_settings(const std::string& machine) {
    return fmt::format(R"([dosbox]
machine={}
memsize=16
[cpu]
core=normal
cputype=386
cycles=fixed 30000
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
disney=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
mididevice=none
[joystick]
joysticktype=none
[serial]
serial1=disabled
serial2=disabled
[dos]
xms=false
ems=false
umb=false
[ipx]
ipx=false
)",
                       machine);
}

namespace {

// Screenshots go to the folder; the mapper file binds the screenshot key
// alone, so no key of DOSBox's own reaches into a run.
// LINES.COM: INT 10h 1201h (350 scan lines at the next mode set), then mode 03h.
const std::vector<u8> LINES_350_PROGRAM = {0xB8, 0x01, 0x12, 0xB3, 0x30, 0xCD, 0x10,
                                           0xB8, 0x03, 0x00, 0xCD, 0x10, 0xC3};

std::string dosbox_config(const std::string& machine, const fs::path& folder, bool entry_350_lines) {
    return machine_settings(machine) + fmt::format(R"([dosbox]
captures={}
[sdl]
usescancodes=false
mapperfile={}
[autoexec]
mount c "{}"
c:
{}HARNESS.COM > OUT.TXT
exit
)",
                                                   (folder / "capture").string(), (folder / "mapper.map").string(),
                                                   folder.string(), entry_350_lines ? "LINES.COM\n" : "");
}

std::vector<std::string> dosbox_environment(const fs::path& folder, std::optional<unsigned> screenshot_at_ms) {
    std::vector<std::string> env;
    for (char** var = environ; *var; ++var) {
        const std::string_view entry(*var);
        if (entry.starts_with("HOME=") || entry.starts_with("SDL_VIDEODRIVER=") || entry.starts_with("SDL_AUDIODRIVER="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back("HOME=" + folder.string());  // DOSBox keeps its own files there
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (screenshot_at_ms) {
        env.push_back(std::string("LD_PRELOAD=") + VITRINE_DOSBOX_SCREENSHOT);
        env.push_back(fmt::format("VITRINE_SCREENSHOT_AT_MS={}", *screenshot_at_ms));
    }
    return env;
}

std::string log_of(const fs::path& folder) {
    const std::string log = read_text(folder / "dosbox.log");
    return log.empty() ? "DOSBox wrote no log" : "DOSBox's log:\n" + log;
}

void run_dosbox(const fs::path& folder, std::optional<unsigned> screenshot_at_ms, std::chrono::seconds time_limit) {
    const std::string conf = (folder / "dosbox.conf").string();
    const std::string log = (folder / "dosbox.log").string();
    std::vector<std::string> env = dosbox_environment(folder, screenshot_at_ms);
    std::vector<char*> envp;
    for (std::string& var : env) envp.push_back(var.data());
    envp.push_back(nullptr);
    std::string program = "dosbox", conf_flag = "-conf";
    std::vector<char*> argv = {program.data(), conf_flag.data(), const_cast<char*>(conf.c_str()), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, "dosbox", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error == ENOENT) throw std::runtime_error("dosbox is not installed; scripts/setup installs Debian's dosbox");
    if (error) throw std::runtime_error(fmt::format("cannot start dosbox: {}", std::strerror(error)));

    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            throw std::runtime_error(fmt::format("dosbox did not finish within {} s (a viewer still waiting for a key?)\n{}",
                                                 time_limit.count(), log_of(folder)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(fmt::format("dosbox ended with status {}\n{}", status, log_of(folder)));
}

}  // namespace

fs::path make_run_folder() {
    std::string pattern = (fs::temp_directory_path() / "vitrine-dosbox-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error(fmt::format("cannot make {}", pattern));
    return pattern;
}

DosboxRun run_in_dosbox(const DosboxJob& job, const fs::path& folder) {
    fs::copy_file(VITRINE_DOS_HARNESS, folder / "HARNESS.COM", fs::copy_options::overwrite_existing);
    write_bytes(folder / SCREEN_FILE_NAME, job.screen_file);
    write_bytes(folder / "RUN.PAR", harness_parameters(job));
    if (job.entry_350_lines) write_bytes(folder / "LINES.COM", LINES_350_PROGRAM);
    std::ofstream(folder / "dosbox.conf") << dosbox_config(job.machine, folder, job.entry_350_lines);
    // The screenshot is the only binding: DOSBox's own keys stay away from the run.
    std::ofstream(folder / "mapper.map") << "hand_scrshot \"key 293\"\n";
    fs::create_directories(folder / "capture");
    run_dosbox(folder, job.screenshot_at_ms, job.time_limit);

    const fs::path dump = folder / "RUN.DMP";
    if (!fs::exists(dump)) throw std::runtime_error("the harness wrote no dump\n" + log_of(folder));
    DosboxRun run{parse_harness_dump(read_bytes(dump)), read_text(folder / "OUT.TXT"), {}};
    if (job.screenshot_at_ms) {
        for (const fs::directory_entry& shot : fs::directory_iterator(folder / "capture"))
            run.screenshot = read_bytes(shot.path());
        if (run.screenshot.empty()) throw std::runtime_error("DOSBox saved no screenshot\n" + log_of(folder));
    }
    return run;
}

}  // namespace dos_tests
