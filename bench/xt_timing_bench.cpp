// How long an IBM XT takes to show each piece of a folder as a screen file
// (a tall text piece with its rows after the first screen in row blocks):
// the first screen, one PgDn from the top and one Down after it, estimated
// from the file's own code run on the simulated PC and the bytes DOS reads
// for it. The PC has the XT's own colour card, a CGA; a piece that a CGA
// cannot show (a font, a palette) runs on a VGA. Run on demand: build/bench/bench_xt_timing ART_FOLDER
//
// The model, stated in the report it prints:
// - a 4.77 MHz 8088 at the cost per instruction of sim/cpu_timing.h (15
//   cycles, a REP string instruction its iterations more), which the
//   emulated run at 8088 speed takes too;
// - the floppy at 25 KB a second: the load image before anything runs,
//   then the bytes of each block read; and, as the slow case, 0.1 s more
//   for each read (a seek and half a turn at 300 rpm);
// - loops that poll a port (a retrace) take the time they took on the
//   simulated card, whose timing is the real card's;
// - the BIOS's and DOS's own code not counted.
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "counted_run.h"
#include "files/whole_file.h"
#include "import/to_screen.h"
#include "sim/key_feeder.h"
#include "sim/key_script.h"
#include "sim/video/config.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "writer/viewer_region.h"

namespace {

namespace fs = std::filesystem;

constexpr double FLOPPY_BYTES_PER_SECOND = 25.0 * 1024;
constexpr double SECONDS_PER_ACCESS = 0.1;
constexpr double FIRST_SCREEN_LIMIT = 1.0, PAGE_LIMIT = 0.25;

double cpu_seconds(const bench::RunCounts& c) {
    double cycles = double(c.instructions - c.polling_instructions) * sim::CYCLES_PER_INSTRUCTION;
    for (std::size_t k = 0; k < c.repeated.size(); ++k) cycles += double(c.repeated[k]) * sim::CYCLES_PER_ITERATION[k];
    return cycles / sim::XT_CLOCK_HZ + c.polling_seconds;
}

double read_seconds(const bench::RunCounts& c) { return double(c.bytes_read) / FLOPPY_BYTES_PER_SECOND; }

// The bytes DOS reads to load the program: the pages that the MZ header counts.
std::size_t load_bytes(const std::vector<u8>& file) {
    const std::size_t last = file[2] | file[3] << 8, pages = file[4] | file[5] << 8;
    return (pages - 1) * 512 + (last ? last : 512);
}

struct Step {
    bench::RunCounts counts;
    double seconds = 0, slow_seconds = 0;
};

Step step(const bench::RunCounts& c, std::size_t loaded) {
    Step s{c};
    s.seconds = cpu_seconds(c) + read_seconds(c) + double(loaded) / FLOPPY_BYTES_PER_SECOND;
    s.slow_seconds = s.seconds + double(c.file_reads + (loaded ? 1 : 0)) * SECONDS_PER_ACCESS;
    return s;
}

struct Measured {
    const char* adapter = "";
    std::size_t rows = 0, file = 0, loaded = 0;
    Step first;
    // A file with row blocks that loads them: its first screen if they
    // streamed, the load image ending after the module.
    std::optional<double> first_if_streamed;
    std::optional<Step> page, down;  // tall pieces
};

// Empty when the viewer did not get as far as waiting on this adapter.
std::optional<Measured> measure_on(const char* adapter, const writer::StoredScreen& screen,
                                   const std::vector<u8>& file) {
    Measured m;
    m.adapter = adapter;
    m.rows = screen.stored_rows();
    m.file = file.size();
    m.loaded = load_bytes(file);
    const bool tall = screen.stored_rows() > screen.rows;
    sim::MachineConfig config;
    config.video = sim::video_preset(adapter);
    config.trace = sim::TraceDetail::none;
    sim::Machine machine(config);
    machine.load(file, "");
    bench::RunCounts counts;
    std::vector<bench::RunCounts> at_waits;
    std::optional<bench::RunCounts> shown;
    sim::feed_keys(machine, sim::parse_key_script(tall ? "{pgdn}{down}x" : "x"), [&] { shown = counts; },
                   [&] { at_waits.push_back(counts); });
    bench::run_counted(machine, counts);
    if (!shown) return std::nullopt;
    m.first = step(*shown, m.loaded);
    const u8 flags = file[writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, ext_flags)];
    if ((flags & viewer::EXT_BLOCKS) && !(flags & viewer::EXT_STREAMED)) {
        const std::size_t at = writer::HEADER_FILE_OFFSET + offsetof(viewer::ScreenHeader, module_paragraph);
        const std::size_t module_end =
            writer::SEGMENT_FILE_OFFSET + std::size_t(file[at] | file[at + 1] << 8) * 16 + writer::viewer_module().size();
        m.first_if_streamed = step(*shown, module_end).seconds;
    }
    if (tall && at_waits.size() >= 3) {
        m.page = step(at_waits[1].since(at_waits[0]), 0);
        m.down = step(at_waits[2].since(at_waits[1]), 0);
    }
    return m;
}

Measured measure(const writer::StoredScreen& screen) {
    const std::vector<u8> file = writer::build_screen_file(screen);
    if (std::optional<Measured> m = measure_on("cga", screen, file)) return *m;
    if (std::optional<Measured> m = measure_on("vga", screen, file)) return *m;
    throw std::runtime_error("shown on no adapter");
}

std::string seconds(const std::optional<Step>& s) {
    return s ? fmt::format("{:>6.3f} {:>6.3f}", s->seconds, s->slow_seconds) : fmt::format("{:>13}", "-");
}

struct Worst {
    double first = 0, page = 0, down = 0, slow_page = 0;
    double loaded_blocks_first = 0, loaded_blocks_if_streamed = 0;
    std::string first_name, page_name;
    std::size_t pieces = 0, tall = 0;
};

void report(const std::string& name, const Measured& m, Worst& w) {
    fmt::print("{:<36} {:>3} {:>5} {:>8} {:>8} {:>9} {:>6.3f} {:>6.3f} {:>6.3f}  {:>8} {:>6} {}  {}\n", name, m.adapter,
               m.rows, m.file,
               m.loaded, m.first.counts.instructions - m.first.counts.polling_instructions,
               m.first.counts.polling_seconds, m.first.seconds, m.first.slow_seconds,
               m.page ? fmt::format("{}", m.page->counts.instructions - m.page->counts.polling_instructions) : "-",
               m.page ? fmt::format("{}", m.page->counts.bytes_read) : "-", seconds(m.page), seconds(m.down));
    ++w.pieces;
    if (m.first_if_streamed) {
        w.loaded_blocks_first = std::max(w.loaded_blocks_first, m.first.seconds);
        w.loaded_blocks_if_streamed = std::max(w.loaded_blocks_if_streamed, *m.first_if_streamed);
    }
    if (m.first.seconds > w.first) {
        w.first = m.first.seconds;
        w.first_name = name;
    }
    if (!m.page) return;
    ++w.tall;
    if (m.page->seconds > w.page) {
        w.page = m.page->seconds;
        w.page_name = name;
    }
    w.slow_page = std::max(w.slow_page, m.page->slow_seconds);
    w.down = std::max(w.down, m.down->seconds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_xt_timing ART_FOLDER\n";
        return 2;
    }
    if (!fs::is_directory(argv[1])) {
        std::cerr << "bench_xt_timing: no folder " << argv[1] << '\n';
        return 1;
    }
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(argv[1]))
        if (e.is_regular_file()) paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    fmt::print("IBM XT estimate: {:.2f} MHz, {} cycles an instruction plus REP iterations at the 8088's counts, "
               "port polls at the card's time, floppy {:.0f} KB/s, slow case {:.1f} s more a read; BIOS and DOS code "
               "not counted\n",
               sim::XT_CLOCK_HZ / 1e6, sim::CYCLES_PER_INSTRUCTION, FLOPPY_BYTES_PER_SECOND / 1024, SECONDS_PER_ACCESS);
    fmt::print("{:<36} {:>3} {:>5} {:>8} {:>8} {:>9} {:>6} {:>13}  {:>8} {:>6} {:>13}  {:>13}\n", "piece", "on",
               "rows", "file",
               "loaded", "instr", "wait s", "first s  slow", "PgDn ins", "read", "PgDn s  slow", "Down s  slow");
    Worst w;
    for (const fs::path& p : paths) {
        writer::StoredScreen screen;
        try {
            screen = import::screen_of_art(p.filename().string(), files::read_file(p.string()));
        } catch (const std::exception&) {
            continue;
        }
        if (screen.extension && screen.stored_rows() > screen.rows) screen.extension->row_blocks = true;
        try {
            report(p.filename().string(), measure(screen), w);
        } catch (const std::exception& e) {
            fmt::print("{:<36} {}\n", p.filename().string(), e.what());
        }
    }
    fmt::print("\n{} pieces, {} tall. First screen: at most {:.3f} s ({}), limit {:.2f} s. "
               "PgDn: at most {:.3f} s ({}), {:.3f} s slow, limit {:.2f} s. Down after it: at most {:.3f} s.\n",
               w.pieces, w.tall, w.first, w.first_name, FIRST_SCREEN_LIMIT, w.page, w.page_name, w.slow_page,
               PAGE_LIMIT, w.down);
    fmt::print("Files that load their row blocks: first screen at most {:.3f} s; streamed they would show it within "
               "{:.3f} s.\n",
               w.loaded_blocks_first, w.loaded_blocks_if_streamed);
    return w.first <= FIRST_SCREEN_LIMIT && w.page <= PAGE_LIMIT ? 0 : 1;
}
