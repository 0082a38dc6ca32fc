// Sizes of an ANSI animation's stream as make --play stores it: the steps
// in the played files' byte code (writer/played_stream.h), in the stored LZ
// blocks, beside zlib -9 of the same bytes and the ANSI file itself; and the
// time that reading the steps and drawing the animated PNG of
// `render --animate` take. Run on demand:
// build/bench/bench_animation_stream FILE.ANS... [--baud N]
#include <fmt/format.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "cli/moving_art.h"
#include "import/ansi.h"
#include "import/import_art.h"
#include "writer/played_stream.h"

namespace {

// The block buffer's room on an 80 x 25 display (writer/extended_layout.md).
constexpr std::size_t BUFFER_ROOM = 16'320;

std::vector<u8> coded(const writer::PlayedStream& stream) {
    std::vector<u8> out;
    for (const std::vector<u8>& step : writer::coded_steps(stream)) out.insert(out.end(), step.begin(), step.end());
    return out;
}

template <class Work>
double seconds_of(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t zlib_size(const std::vector<u8>& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<u8> out(size);
    compress2(out.data(), &size, bytes.data(), bytes.size(), 9);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    u32 baud = 14'400;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--baud") == 0 && i + 1 < argc) baud = static_cast<u32>(std::stoul(argv[++i]));
        else files.emplace_back(argv[i]);
    }
    for (const std::string& file : files) {
        const std::vector<u8> bytes = files::read_file(file);
        import::Animation a;
        const double reading = seconds_of([&] { a = import::play_ansi(bytes, std::nullopt, 25).animation; });
        const double art_alone = seconds_of([&] { import::read_ansi(bytes); });
        const import::Piece piece = import::read_piece(file, bytes);
        const import::DisplayChoices choices;
        cli::MovingPicture apng;
        const double drawing = seconds_of([&] {
            apng = cli::animated_png({bytes, std::nullopt, piece, choices, {}, {}, baud});
        });
        std::size_t cells = 0, scrolls = 0, clears = 0, runs = 0;
        for (const import::Step& s : a.steps) {
            if (s.kind == import::StepKind::cells) cells += s.count, ++runs;
            scrolls += s.kind == import::StepKind::scroll;
            clears += s.kind == import::StepKind::clear;
        }
        const writer::PlayedStream played =
            *cli::played_screen({bytes, std::nullopt, piece, choices, {}, {}, baud}).extension->play;
        const std::vector<u8> stream = coded(played);
        const writer::RowBlocks blocks = writer::stream_blocks(played, BUFFER_ROOM);
        fmt::print("{}: {} bytes of ANSI, {} characters of stream, {:.2f} s at {} baud\n", file, bytes.size(), a.length,
                   double(import::microseconds_of(a.length, baud)) / 1e6, baud);
        fmt::print("  steps {}: {} runs of {} cells, {} scrolls, {} clears\n", a.steps.size(), runs, cells, scrolls,
                   clears);
        fmt::print("  coded {} bytes; stored {} bytes in {} blocks; zlib -9 {}\n", stream.size(), blocks.total,
                   blocks.blocks.size(), zlib_size(stream));
        fmt::print("  read with its steps {:.3f} s, the art alone {:.3f} s; animated PNG {} bytes in {:.2f} s{}\n",
                   reading, art_alone, apng.png.size(), drawing, apng.note ? " (" + *apng.note + ")" : "");
    }
}
