// Played screen files of ANSI animations (make --play): the file's size
// beside the ANSI file's, its blocks, the time that making it takes, and a
// playback from start to end on the simulated PC (the host build of the
// viewer, with /F /T1): how long it takes here, and how long in simulated
// time against the stream's length at its pace. Run on demand:
// build/bench/bench_played_file FILE.ANS... [--baud N] [--adapter PRESET]
#include <fmt/format.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/moving_art.h"
#include "files/whole_file.h"
#include "import/import_art.h"
#include "reader/screen_file_reader.h"
#include "record/bios_data.h"
#include "sim/machine.h"
#include "sim/video.h"
#include "writer/screen_file.h"

namespace {

template <class Work>
double seconds_of(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ticks from the playback's first look at the clock to its last reading
// of the timer.
struct Played {
    u32 start = 0, end = 0;
};

Played play(const std::vector<u8>& file, const std::string& adapter) {
    sim::MachineConfig config;
    config.video = sim::video_preset(adapter);
    sim::Machine machine(config);
    machine.load(file, " /F /T1");
    machine.run();
    Played p;
    bool started = false;
    for (const sim::TraceEvent& e : machine.trace().events()) {
        if (!started && e.kind == sim::TraceEvent::Kind::interrupt && e.number == 0x1A) p.start = e.tick, started = true;
        if (e.kind == sim::TraceEvent::Kind::port_write && e.port == viewer::TIMER_COMMAND) p.end = e.tick;
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    u32 baud = 14'400;
    std::string adapter = "vga";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--baud") == 0 && i + 1 < argc) baud = static_cast<u32>(std::stoul(argv[++i]));
        else if (std::strcmp(argv[i], "--adapter") == 0 && i + 1 < argc) adapter = argv[++i];
        else files.emplace_back(argv[i]);
    }
    for (const std::string& name : files) {
        const std::vector<u8> ansi = files::read_file(name);
        const import::Piece piece = import::read_piece(name, ansi);
        const import::DisplayChoices choices;
        std::vector<u8> file;
        const double making = seconds_of([&] {
            file = writer::build_screen_file(cli::played_screen({ansi, std::nullopt, piece, choices, {}, {}, baud}));
        });
        const reader::ScreenFileInfo info = reader::read_screen_file(file);
        const writer::PlayedStream& stream = *info.extension->play;
        Played played;
        const double playing = seconds_of([&] { played = play(file, adapter); });
        const double ticks = double(stream.length) / stream.rate * viewer::TIMER_HZ / 65536.0;
        fmt::print("{}: {} bytes of ANSI; the screen file {} bytes ({:.3f}), made in {:.2f} s\n", name, ansi.size(),
                   file.size(), double(file.size()) / double(ansi.size()), making);
        fmt::print("  {} steps in {} blocks of {} bytes, the largest {}; {}\n", stream.steps.size(),
                   info.row_blocks->blocks(), info.row_blocks->end() - info.row_blocks->offsets[1],
                   [&] {
                       std::size_t largest = 0;
                       for (std::size_t k = 1; k + 1 < info.row_blocks->offsets.size(); ++k)
                           largest = std::max<std::size_t>(largest, info.row_blocks->offsets[k + 1] -
                                                                        info.row_blocks->offsets[k]);
                       return largest;
                   }(),
                   info.row_blocks->streamed ? "streamed" : "in memory");
        fmt::print("  played on {} in {:.2f} s: {} ticks, the stream's {:.2f} at {} baud\n", adapter, playing,
                   played.end - played.start, ticks, baud);
    }
}
