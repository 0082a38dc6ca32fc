// `vitrine render` beside ansilove over a folder of real art, whole
// processes, in one run: each piece drawn by one and then the other, round
// after round (A B A B), CPU time of each process (user + system), so that a
// busy machine slows both alike; then the whole folder in one vitrine
// process with one job against ansilove once a piece.
//
// Sizes: vitrine's PNG of each piece's first screen against zlib level 6 of
// the same scan lines in the same palette format (filter None, as libgd
// writes them; checked on ansilove's own files of one screen or less), and
// the whole pictures of the tall pieces against ansilove's.
//
// Like with like: ansilove draws 9-dot cells (-b 9), 720 pixels wide, as
// vitrine draws VGA text.
//
//   bench_art_folder ../shared/art/blocktronics [VITRINE]

#include <zlib.h>

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "quiet_process.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr unsigned ROUNDS = 3;

// The vitrine program measured: the one built beside this benchmark, or
// another build of it given after the folder (an earlier one, to compare).
// It runs from a copy, as an install leaves it: run as the linker wrote it,
// the same bytes made a small render some 6% slower (its pages fault in
// more slowly), which an earlier build copied away would not pay.
std::string vitrine_program = VITRINE_EXE;

// A process of its own, its output thrown away: its CPU seconds.
double process_cpu(const std::vector<std::string>& arguments) {
    const rusage usage = bench::run_quietly(arguments);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double geometric_mean(const std::vector<double>& values) {
    double logs = 0;
    for (double v : values) logs += std::log(v);
    return std::exp(logs / double(values.size()));
}

u32 big_endian(const u8* p) { return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3]; }

struct Png {
    std::uintmax_t file_size = 0;
    unsigned width = 0, height = 0, depth = 0, colour_type = 0;
    std::vector<u8> idat;       // every IDAT chunk's data, in order
    std::vector<u8> scanlines;  // inflated
};

unsigned samples_a_pixel(unsigned colour_type) { return colour_type == 2 ? 3 : colour_type == 6 ? 4 : 1; }

Png read_png(const fs::path& path) {
    const std::vector<u8> bytes = files::read_file(path.string());
    Png png;
    png.file_size = bytes.size();
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const u32 length = big_endian(&bytes[at]);
        const std::string type(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8);
        const u8* data = &bytes[at + 8];
        if (type == "IHDR") {
            png.width = big_endian(data);
            png.height = big_endian(data + 4);
            png.depth = data[8];
            png.colour_type = data[9];
        }
        if (type == "IDAT") png.idat.insert(png.idat.end(), data, data + length);
        at += 12 + length;
    }
    const std::size_t line = (std::size_t{png.width} * png.depth * samples_a_pixel(png.colour_type) + 7) / 8 + 1;
    png.scanlines.resize(line * png.height);
    uLongf size = png.scanlines.size();
    if (uncompress(png.scanlines.data(), &size, png.idat.data(), png.idat.size()) != Z_OK ||
        size != png.scanlines.size())
        throw std::runtime_error(fmt::format("{}: its image data does not inflate", path.string()));
    return png;
}

std::size_t zlib6_size(const std::vector<u8>& data) {
    uLongf size = compressBound(data.size());
    std::vector<u8> out(size);
    if (compress2(out.data(), &size, data.data(), data.size(), 6) != Z_OK) throw std::runtime_error("zlib failed");
    return size;
}

bool filter_none_throughout(const Png& png) {
    const std::size_t line = png.scanlines.size() / png.height;
    for (std::size_t at = 0; at < png.scanlines.size(); at += line)
        if (png.scanlines[at] != 0) return false;
    return true;
}

struct Piece {
    std::string name, path;
    unsigned screen_height = 0, whole_height = 0;  // of vitrine's pictures
    bool tall() const { return whole_height > screen_height; }
    // Sizes in bytes.
    std::uintmax_t first_screen = 0, first_screen_zlib6 = 0, whole = 0, ansilove_whole = 0;
    std::vector<double> vitrine_cpu, ansilove_cpu;
    double cpu_ratio() const {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < vitrine_cpu.size(); ++i) ratios.push_back(vitrine_cpu[i] / ansilove_cpu[i]);
        return median(ratios);
    }
};

std::vector<std::string> vitrine_render(const std::string& input, const fs::path& output, bool screen) {
    std::vector<std::string> a = {vitrine_program, "render", input, "-o", output.string(), "--jobs", "1"};
    if (screen) a.push_back("--screen");
    return a;
}

std::vector<std::string> ansilove(const std::string& input, const fs::path& output) {
    return {"ansilove", "-q", "-b", "9", input, "-o", output.string()};
}

std::vector<Piece> pieces_of(const fs::path& folder) {
    std::vector<Piece> pieces;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".txt") continue;
        Piece piece;
        piece.name = entry.path().filename().string();
        piece.path = entry.path().string();
        pieces.push_back(std::move(piece));
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.name < b.name; });
    return pieces;
}

// ansilove's own files, re-deflated by zlib at level 6: the same size when
// its level and filter are what the first-screen figure compares with.
struct Equivalence {
    std::vector<double> ratios;
    unsigned other_filters = 0;
};

void measure_sizes(Piece& piece, const fs::path& out, Equivalence& equivalence) {
    process_cpu(vitrine_render(piece.path, out / "screen.png", true));
    const Png screen = read_png(out / "screen.png");
    piece.screen_height = screen.height;
    piece.first_screen = screen.file_size;
    piece.first_screen_zlib6 = screen.file_size - screen.idat.size() + zlib6_size(screen.scanlines);
    process_cpu(vitrine_render(piece.path, out / "whole.png", false));
    const Png whole = read_png(out / "whole.png");
    piece.whole_height = whole.height;
    piece.whole = whole.file_size;
    process_cpu(ansilove(piece.path, out / "ansilove.png"));
    const Png theirs = read_png(out / "ansilove.png");
    piece.ansilove_whole = theirs.file_size;
    if (piece.tall()) return;
    if (!filter_none_throughout(theirs))
        ++equivalence.other_filters;
    else
        equivalence.ratios.push_back(double(zlib6_size(theirs.scanlines)) / double(theirs.idat.size()));
}

void time_pieces(std::vector<Piece>& pieces, const fs::path& out) {
    for (unsigned round = 0; round < ROUNDS; ++round)
        for (Piece& piece : pieces) {
            piece.vitrine_cpu.push_back(process_cpu(vitrine_render(piece.path, out / "timed.png", false)));
            piece.ansilove_cpu.push_back(process_cpu(ansilove(piece.path, out / "timed-ansilove.png")));
        }
}

// The folder in one vitrine process, one job, against ansilove on each
// piece, in turn: the median of the rounds' ratios.
double time_folder(const std::vector<Piece>& pieces, const fs::path& out) {
    std::vector<std::string> batch = {vitrine_program, "render", "--jobs", "1", "-o", (out / "batch").string()};
    for (const Piece& piece : pieces) batch.push_back(piece.path);
    std::vector<double> ratios;
    for (unsigned round = 0; round < ROUNDS; ++round) {
        const double ours = process_cpu(batch);
        double theirs = 0;
        for (const Piece& piece : pieces) theirs += process_cpu(ansilove(piece.path, out / "batch-ansilove.png"));
        ratios.push_back(ours / theirs);
    }
    return median(ratios);
}

void report(std::vector<Piece>& pieces, const Equivalence& equivalence, double folder_ratio) {
    fmt::print("{:<40} {:>6} {:>9} {:>9} {:>6}  {:>9} {:>9} {:>6}  {:>6}\n", "piece", "lines", "screen", "zlib 6",
               "ratio", "whole", "ansilove", "ratio", "cpu");
    std::vector<double> size_ratios, small_cpu;
    std::uintmax_t tall_ours = 0, tall_theirs = 0;
    unsigned over = 0;
    for (const Piece& p : pieces) {
        const double size_ratio = double(p.first_screen) / double(p.first_screen_zlib6);
        size_ratios.push_back(size_ratio);
        over += size_ratio > 1.01;
        if (p.tall()) {
            tall_ours += p.whole;
            tall_theirs += p.ansilove_whole;
        } else {
            small_cpu.push_back(p.cpu_ratio());
        }
        fmt::print("{:<40} {:>6} {:>9} {:>9} {:>6.3f}  {:>9} {:>9} {:>6.3f}  {:>6.3f}\n", p.name, p.whole_height,
                   p.first_screen, p.first_screen_zlib6, size_ratio, p.whole, p.ansilove_whole,
                   double(p.whole) / double(p.ansilove_whole), p.cpu_ratio());
    }
    const Piece& tallest = *std::max_element(
        pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.whole_height < b.whole_height; });
    fmt::print(
        "\n{} pieces, {} of one screen or less; CPU time of whole processes, vitrine / ansilove, median of {} "
        "rounds in turn:\n",
        pieces.size(), small_cpu.size(), ROUNDS);
    fmt::print(
        "  first screens, PNG size / zlib level 6 of the same rows: geometric mean {:.3f}, worst {:.3f}, "
        "{} more than 1% larger\n",
        geometric_mean(size_ratios), *std::max_element(size_ratios.begin(), size_ratios.end()), over);
    fmt::print(
        "  ansilove's files re-deflated at zlib level 6 / as written: geometric mean {:.4f} over {} pieces "
        "({} with other filters)\n",
        equivalence.ratios.empty() ? 0.0 : geometric_mean(equivalence.ratios), equivalence.ratios.size(),
        equivalence.other_filters);
    fmt::print("  tall pieces whole, total PNG size: {} / {} = {:.3f}\n", tall_ours, tall_theirs,
               double(tall_ours) / double(tall_theirs));
    fmt::print("  render, pieces of one screen or less: median CPU ratio {:.3f} ({:.1f} times faster)\n",
               median(small_cpu), 1 / median(small_cpu));
    fmt::print("  render, tallest piece whole ({}, {} lines): {:.3f} ({:.1f} times faster)\n", tallest.name,
               tallest.whole_height, tallest.cpu_ratio(), 1 / tallest.cpu_ratio());
    fmt::print("  render, whole folder in one process, --jobs 1: {:.3f} ({:.1f} times faster)\n", folder_ratio,
               1 / folder_ratio);
    std::sort(pieces.begin(), pieces.end(),
              [](const Piece& a, const Piece& b) { return a.cpu_ratio() > b.cpu_ratio(); });
    fmt::print("  slowest against ansilove:");
    for (std::size_t i = 0; i < 3 && i < pieces.size(); ++i)
        fmt::print(" {} {:.3f};", pieces[i].name, pieces[i].cpu_ratio());
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return double(a.first_screen) / double(a.first_screen_zlib6) >
               double(b.first_screen) / double(b.first_screen_zlib6);
    });
    fmt::print("\n  largest against zlib level 6:");
    for (std::size_t i = 0; i < 3 && i < pieces.size(); ++i)
        fmt::print(" {} {:.3f};", pieces[i].name,
                   double(pieces[i].first_screen) / double(pieces[i].first_screen_zlib6));
    fmt::print("\n");
}

void run(const fs::path& folder) {
    std::vector<Piece> pieces = pieces_of(folder);
    if (pieces.empty()) throw std::runtime_error(fmt::format("{}: no art in the folder", folder.string()));
    char pattern[] = "/tmp/vitrine-art-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    const fs::path out = pattern;
    try {
        fs::copy_file(vitrine_program, out / "vitrine");
        vitrine_program = (out / "vitrine").string();
        Equivalence equivalence;
        for (Piece& piece : pieces) measure_sizes(piece, out, equivalence);
        time_pieces(pieces, out);
        const double folder_ratio = time_folder(pieces, out);
        report(pieces, equivalence, folder_ratio);
    } catch (...) {
        fs::remove_all(out);
        throw;
    }
    fs::remove_all(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string_view(argv[1]) == "--help") {
        fmt::print(stderr, "usage: bench_art_folder ART_FOLDER [VITRINE]   (for example ../shared/art/blocktronics)\n");
        return 2;
    }
    if (argc == 3) vitrine_program = argv[2];
    if (!fs::is_directory(argv[1])) {
        fmt::print(stderr, "bench_art_folder: {}: not a folder\n", argv[1]);
        return 1;
    }
    try {
        run(argv[1]);
    } catch (const std::exception& e) {
        fmt::print(stderr, "bench_art_folder: {}\n", e.what());
        return 1;
    }
    return 0;
}
