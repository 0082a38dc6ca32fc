// `vitrine render` against ansilove on the same art files on the same
// machine in one run: a whole process for each file for both, with the sizes
// of their PNG files of the same picture, then vitrine rendering the whole
// batch in one process, and where its time goes.
//
// Like with like: both draw 9-dot cells (ansilove -b 9), 720 pixels wide.
// vitrine is asked for what the viewer shows first (--screen), which for art
// of 200 rows is its first screen of 25 rows; ansilove draws every row, so it
// is given those first 25 rows as a file of their own, and is timed on the
// whole file for reference.


#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_art.h"
#include "quiet_process.h"
#include "files/whole_file.h"
#include "import/to_screen.h"
#include "render/png.h"
#include "sim/screen_file_run.h"
#include "sim/video/rom_fonts.h"
#include "writer/screen_file.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned FILES = 16;  // of each kind
constexpr unsigned ROUNDS = 3;
constexpr unsigned SCREEN_ROWS = 25;

struct Kind {
    const char* name;
    bool ansi;
    unsigned rows;
};
constexpr Kind KINDS[] = {{"ANSI 80x25", true, 25}, {"BIN 80x25", false, 25}, {"ANSI 80x200", true, 200},
                          {"BIN 80x200", false, 200}};

struct KindFiles {
    std::vector<std::string> art;           // what vitrine renders
    std::vector<std::string> first_screen;  // its first 25 rows, for ansilove
};

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One process, its output thrown away; the time from spawn to exit.
double process_ms(const std::vector<std::string>& arguments) {
    const auto start = Clock::now();
    bench::run_quietly(arguments);
    return ms(Clock::now() - start);
}

std::string write(const fs::path& path, const std::vector<u8>& bytes) {
    files::write_file(path, bytes, files::Sync::no);
    return path.string();
}

KindFiles make_files(const fs::path& folder, const Kind& kind) {
    fs::create_directories(folder);
    KindFiles files;
    for (unsigned i = 0; i < FILES; ++i) {
        const std::vector<u8> cells = bench::art_cells(kind.rows, i + 1);
        const std::vector<u8> first(cells.begin(), cells.begin() + SCREEN_ROWS * 80 * 2);
        const std::string name = fmt::format("{}{}-{:02}", kind.ansi ? "ansi" : "bin", kind.rows, i);
        const std::string extension = kind.ansi ? ".ans" : ".bin";
        files.art.push_back(write(folder / (name + extension), kind.ansi ? bench::ansi_file(cells) : cells));
        files.first_screen.push_back(kind.rows == SCREEN_ROWS ? files.art.back()
                                                              : write(folder / (name + "-first" + extension),
                                                                      kind.ansi ? bench::ansi_file(first) : first));
    }
    return files;
}

std::vector<std::string> ansilove_arguments(const Kind& kind, const std::string& input, const fs::path& out) {
    std::vector<std::string> arguments = {"ansilove", "-q", "-b", "9"};
    if (!kind.ansi) arguments.insert(arguments.end(), {"-c", "80"});
    arguments.insert(arguments.end(), {input, "-o", (out / "ansilove.png").string()});
    return arguments;
}

struct Timings {
    double vitrine = 0, ansilove = 0, ansilove_whole = 0;
    std::uintmax_t vitrine_bytes = 0, ansilove_bytes = 0;  // of all the files' PNGs, first round
    unsigned larger = 0;  // files whose PNG from vitrine is larger than ansilove's
};

// Both programs in turn on each file, so both see the same load.
Timings time_processes(const Kind& kind, const KindFiles& files, const fs::path& out) {
    std::vector<double> vitrine, ansilove, whole;
    Timings t;
    for (unsigned round = 0; round < ROUNDS; ++round)
        for (unsigned i = 0; i < FILES; ++i) {
            vitrine.push_back(
                process_ms({VITRINE_EXE, "render", "--screen", files.art[i], "-o", (out / "vitrine.png").string()}));
            ansilove.push_back(process_ms(ansilove_arguments(kind, files.first_screen[i], out)));
            if (round == 0) {
                const std::uintmax_t ours = fs::file_size(out / "vitrine.png"), theirs = fs::file_size(out / "ansilove.png");
                t.vitrine_bytes += ours;
                t.ansilove_bytes += theirs;
                t.larger += ours > theirs;
            }
            if (kind.rows != SCREEN_ROWS) whole.push_back(process_ms(ansilove_arguments(kind, files.art[i], out)));
        }
    t.vitrine = median(vitrine);
    t.ansilove = median(ansilove);
    t.ansilove_whole = whole.empty() ? 0 : median(whole);
    return t;
}

// The steps of `vitrine render` for one file, each timed.
struct Steps {
    Clock::duration made{}, viewed{}, drawn{}, encoded{}, written{};
    Clock::duration total() const { return made + viewed + drawn + encoded + written; }
};

void render_timed(const std::string& input, const fs::path& output, Steps& steps) {
    auto start = Clock::now();
    auto lap = [&start](Clock::duration& into) {
        const auto now = Clock::now();
        into += now - start;
        start = now;
    };
    const std::vector<u8> art = files::read_file(input);
    const std::vector<u8> file = writer::build_screen_file(import::screen_of_art(input, art));
    lap(steps.made);
    sim::ScreenFileRun run;
    run.file = file;
    run.keys = {{sim::ENTER_KEY, std::nullopt}};
    const sim::Snapshot shown = *sim::run_screen_file(run).waiting;
    lap(steps.viewed);
    render::RenderOptions look;
    look.rom_font = sim::rom_font(shown.char_height);
    const render::IndexedImage picture = render::render_indexed(shown, look);
    lap(steps.drawn);
    const std::vector<u8> png = render::encode_png(picture);
    lap(steps.encoded);
    files::write_file(output, png, files::Sync::no);
    lap(steps.written);
}

void report_steps(const Kind& kind, const KindFiles& files, const fs::path& out, double process) {
    Steps steps;
    for (unsigned round = 0; round < ROUNDS; ++round)
        for (const std::string& input : files.art) render_timed(input, out / "steps.png", steps);
    const double runs = FILES * ROUNDS;
    fmt::print("  {:<12} {:6.2f} {:7.2f} {:6.2f} {:6.2f} {:6.2f} {:7.2f}   {:4.0f}%      {:4.0f}%\n", kind.name,
               ms(steps.made) / runs, ms(steps.viewed) / runs, ms(steps.drawn) / runs, ms(steps.encoded) / runs,
               ms(steps.written) / runs, ms(steps.total()) / runs, 100 * ms(steps.encoded) / ms(steps.total()),
               100 * ms(steps.encoded) / runs / process);
}

double batch_ms_per_file(const std::vector<std::string>& inputs, const fs::path& out, const std::string& jobs) {
    std::vector<std::string> arguments = {VITRINE_EXE, "render", "--screen"};
    arguments.insert(arguments.end(), inputs.begin(), inputs.end());
    arguments.insert(arguments.end(), {"-o", (out / "batch").string(), "--jobs", jobs});
    std::vector<double> runs;
    for (unsigned round = 0; round < ROUNDS; ++round) runs.push_back(process_ms(arguments) / double(inputs.size()));
    return median(runs);
}

void run_benchmark(const fs::path& folder) {
    const fs::path out = folder / "out";
    fs::create_directories(out);
    std::vector<KindFiles> files;
    std::vector<Timings> timings;
    std::vector<std::string> batch;
    fmt::print("Whole process per file, median of {} files x {} rounds (ms); PNG bytes of the same picture, mean\n"
               "of the files, and how many of vitrine's are larger than ansilove's:\n", FILES, ROUNDS);
    fmt::print("  {:<12} {:>8} {:>9} {:>7}  {:>9} {:>9} {:>7}   {}\n", "art", "vitrine", "ansilove", "ratio",
               "PNG ours", "theirs", "larger", "ansilove, all rows");
    for (const Kind& kind : KINDS) {
        files.push_back(make_files(folder / "art", kind));
        timings.push_back(time_processes(kind, files.back(), out));
        const Timings& t = timings.back();
        fmt::print("  {:<12} {:8.2f} {:9.2f} {:6.1f}x  {:9} {:9} {:7}   {}\n", kind.name, t.vitrine, t.ansilove,
                   t.ansilove / t.vitrine, t.vitrine_bytes / FILES, t.ansilove_bytes / FILES, t.larger,
                   t.ansilove_whole > 0 ? fmt::format("{:.2f}", t.ansilove_whole) : "same file");
        batch.insert(batch.end(), files.back().art.begin(), files.back().art.end());
    }
    double ansilove_mean = 0;
    for (const Timings& t : timings) ansilove_mean += t.ansilove / std::size(KINDS);
    fmt::print("\nvitrine render of all {} files in one process (ms per file; ansilove {:.2f}):\n", batch.size(),
               ansilove_mean);
    const std::string all_processors = std::to_string(std::max(1u, std::thread::hardware_concurrency()));
    for (const std::string& jobs : {std::string("1"), all_processors}) {
        const double per_file = batch_ms_per_file(batch, out, jobs);
        fmt::print("  --jobs {:<3} {:6.2f}   {:6.1f}x\n", jobs, per_file, ansilove_mean / per_file);
    }
    fmt::print("\nInside vitrine, per file (ms): make the screen file, run the viewer, draw, encode PNG, write;\n"
               "PNG encoding as a share of these steps and of the whole process:\n");
    fmt::print("  {:<12} {:>6} {:>7} {:>6} {:>6} {:>6} {:>7}   {}  {}\n", "art", "make", "viewer", "draw", "png",
               "write", "total", "png share", "of process");
    for (std::size_t k = 0; k < std::size(KINDS); ++k) report_steps(KINDS[k], files[k], out, timings[k].vitrine);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/vitrine-render-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        fmt::print(stderr, "bench_render_cli: cannot make a temporary folder\n");
        return 1;
    }
    int status = 0;
    try {
        run_benchmark(pattern);
    } catch (const std::exception& e) {
        fmt::print(stderr, "bench_render_cli: {}\n", e.what());
        status = 1;
    }
    fs::remove_all(pattern);
    return status;
}
