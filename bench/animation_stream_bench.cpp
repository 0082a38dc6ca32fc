// Sizes of a compact stream of an ANSI animation, to store beside its first
// screen: the importer's steps (import/animation.h) in a byte code of their
// own, then in LZ blocks of the tall pieces' coder (writer/row_blocks.h),
// beside zlib -9 of the same bytes and the ANSI file itself; and the time
// that reading the steps and drawing the animated PNG of `render --animate`
// take. Run on demand: build/bench/bench_animation_stream FILE.ANS... [--baud N]
//
// A step's code:
//   header  bits 7-6: 0 cells that arrive one a character, 1 cells at once,
//           2 a scroll, 3 a clear; bit 5: the cells go on where the last
//           run ended (no place follows); bit 4: in the last run's
//           attribute (none follows); bits 3-0: the count (cells, or lines
//           of a scroll), 1-15, or 0 and a count byte, or 0, 0 and a word
//   wait    characters from the previous step's last one, 7 bits a byte,
//           the low first, bit 7 set on every byte but the last
//   place   row byte, column word (only for cells that do not go on)
//   colour  the attribute of every cell of the run: nothing changes the
//           colours between the bytes of one run
//   cells   their characters
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "files/whole_file.h"
#include "cli/moving_art.h"
#include "import/ansi.h"
#include "import/import_art.h"
#include "writer/row_blocks.h"

namespace {

constexpr std::size_t BLOCK_BYTES = 16384;

void put_wait(std::vector<u8>& out, u32 wait) {
    do {
        const u8 low = wait & 0x7F;
        wait >>= 7;
        out.push_back(static_cast<u8>(low | (wait ? 0x80 : 0)));
    } while (wait);
}

void put_header(std::vector<u8>& out, unsigned kind, bool goes_on, bool same_colour, unsigned count) {
    const auto header =
        static_cast<u8>(kind << 6 | (goes_on ? 0x20 : 0) | (same_colour ? 0x10 : 0) | (count <= 15 ? count : 0));
    out.push_back(header);
    if (count <= 15) return;
    if (count <= 255) return out.push_back(static_cast<u8>(count));
    out.insert(out.end(), {0, static_cast<u8>(count), static_cast<u8>(count >> 8)});
}

std::vector<u8> coded(const import::Animation& a) {
    std::vector<u8> out;
    u32 last = 0;
    unsigned end_row = ~0u, end_column = 0, colour = ~0u;
    for (const import::Step& s : a.steps) {
        const bool cells = s.kind == import::StepKind::cells;
        const bool goes_on = cells && s.row == end_row && s.column == end_column;
        const bool same_colour = cells && s.attribute == colour;
        const unsigned kind = cells ? (s.pace ? 0 : 1) : s.kind == import::StepKind::scroll ? 2 : 3;
        put_header(out, kind, goes_on, same_colour, s.kind == import::StepKind::clear ? 1 : s.count);
        put_wait(out, s.arrival - last);
        last = s.arrival + (cells ? (s.count - 1u) * s.pace : 0);
        if (!cells) {
            end_row = ~0u;
            continue;
        }
        if (!goes_on) out.insert(out.end(), {static_cast<u8>(s.row), static_cast<u8>(s.column), static_cast<u8>(s.column >> 8)});
        if (!same_colour) out.push_back(s.attribute);
        out.insert(out.end(), a.characters.begin() + s.first, a.characters.begin() + s.first + s.count);
        end_row = s.row, end_column = s.column + s.count, colour = s.attribute;
    }
    return out;
}

std::size_t lz_blocks(const std::vector<u8>& bytes) {
    std::size_t size = 0;
    for (std::size_t at = 0; at < bytes.size(); at += BLOCK_BYTES) {
        const std::size_t n = std::min(BLOCK_BYTES, bytes.size() - at);
        size += writer::compress_block({bytes.data() + at, n}).size() + 4;  // an index entry a block
    }
    return size;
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
        const std::vector<u8> stream = coded(a);
        fmt::print("{}: {} bytes of ANSI, {} characters of stream, {:.2f} s at {} baud\n", file, bytes.size(), a.length,
                   double(import::microseconds_of(a.length, baud)) / 1e6, baud);
        fmt::print("  steps {}: {} runs of {} cells, {} scrolls, {} clears\n", a.steps.size(), runs, cells, scrolls,
                   clears);
        fmt::print("  coded {} bytes; in LZ blocks of {} bytes {}; zlib -9 {}\n", stream.size(), BLOCK_BYTES,
                   lz_blocks(stream), zlib_size(stream));
        fmt::print("  read with its steps {:.3f} s, the art alone {:.3f} s; animated PNG {} bytes in {:.2f} s{}\n",
                   reading, art_alone, apng.png.size(), drawing, apng.note ? " (" + *apng.note + ")" : "");
    }
}
