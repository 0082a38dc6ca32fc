// Screen-file sizes of the tall pieces of a folder of art (every piece taller
// than its display): the file as `make` writes it today, zlib -9 of the
// piece's cells, and the file with the rows beyond the first screen in LZ
// row blocks with their index (writer/extended_layout.md). Sizes only; run
// on demand: build/bench/bench_row_blocks ART_FOLDER
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include "files/whole_file.h"
#include "import/to_screen.h"
#include "writer/row_blocks.h"
#include "writer/screen_file.h"
#include "writer/viewer_region.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t BLOCK_ROWS = 25;
constexpr std::size_t INDEX_ENTRY = 4;

// Character/attribute pairs of rows [from, to), as video memory holds them
// and a row block keeps them.
std::vector<u8> cells_of(const writer::StoredScreen& s, std::size_t from, std::size_t to) {
    std::vector<u8> cells;
    const std::size_t width = s.row_bytes, row_length = 2 * width;
    for (std::size_t row = from; row < to; ++row)
        for (std::size_t column = 0; column < width; ++column) {
            cells.push_back(s.rows_data[row * row_length + column]);
            cells.push_back(s.rows_data[row * row_length + width + column]);
        }
    return cells;
}

std::size_t zlib9(const std::vector<u8>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<u8> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    return size;
}

std::optional<std::size_t> file_today(const writer::StoredScreen& s) {
    try {
        return writer::build_screen_file(s).size();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A file with blocks: the first screen in the format's own rows, the
// blocks' index and the module (what a streamed file loads), then the blocks.
struct BlockFile {
    std::size_t load_image = 0, size = 0;
};

BlockFile file_with_blocks(const writer::StoredScreen& s) {
    writer::StoredScreen first = s;
    first.rows_data.resize(2u * s.row_bytes * s.rows);
    first.extension->piece_rows = s.rows;
    BlockFile f;
    f.load_image = writer::build_screen_file(first).size();
    if (!first.needs_viewer_module()) f.load_image += writer::viewer_module().size();
    const std::size_t rows_left = s.stored_rows() - s.rows;
    const std::size_t blocks = (rows_left + BLOCK_ROWS - 1) / BLOCK_ROWS;
    f.load_image += INDEX_ENTRY * (blocks + 1);
    f.size = f.load_image;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t from = s.rows + b * BLOCK_ROWS;
        const std::size_t to = std::min<std::size_t>(s.stored_rows(), from + BLOCK_ROWS);
        f.size += writer::compress_block(cells_of(s, from, to)).size();
    }
    return f;
}

struct Totals {
    std::size_t pieces = 0, today = 0, today_pieces = 0, zlib = 0, blocks = 0, blocks_of_made = 0, zlib_of_made = 0;
    std::size_t larger = 0, refused_today = 0;
    std::size_t largest_today = 0, largest_load_image = 0;
};

// An IBM XT reads about 25 KB a second from a floppy.
constexpr double FLOPPY_BYTES_PER_SECOND = 25.0 * 1024;

void measure(const fs::path& path, Totals& t) {
    const std::vector<u8> art = files::read_file(path.string());
    writer::StoredScreen s;
    try {
        s = import::screen_of_art(path.filename().string(), art);
    } catch (const std::exception&) {
        return;
    }
    if (s.screen_type != viewer::SCREEN_TEXT || s.stored_rows() <= s.rows) return;
    const std::optional<std::size_t> today = file_today(s);
    const std::size_t zlib = zlib9(cells_of(s, 0, s.stored_rows()));
    const BlockFile with_blocks = file_with_blocks(s);
    const std::size_t blocks = with_blocks.size;
    t.largest_load_image = std::max(t.largest_load_image, with_blocks.load_image);
    if (today) t.largest_today = std::max(t.largest_today, *today);
    ++t.pieces;
    t.zlib += zlib;
    t.blocks += blocks;
    if (today) {
        ++t.today_pieces;
        t.today += *today;
        t.blocks_of_made += blocks;
        t.zlib_of_made += zlib;
        if (blocks > *today) ++t.larger;
    } else {
        ++t.refused_today;
    }
    fmt::print("{:<40} {:>5} {:>9} {:>9} {:>9} {:>6.2f}\n", path.filename().string(), s.stored_rows(),
               today ? fmt::format("{}", *today) : "refused", zlib, blocks, double(blocks) / double(zlib));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_row_blocks ART_FOLDER\n";
        return 2;
    }
    if (!fs::is_directory(argv[1])) {
        std::cerr << "bench_row_blocks: no folder " << argv[1] << '\n';
        return 1;
    }
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(argv[1]))
        if (e.is_regular_file()) paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    fmt::print("{:<40} {:>5} {:>9} {:>9} {:>9} {:>6}\n", "piece", "rows", "today", "zlib -9", "blocks", "/zlib");
    Totals t;
    for (const fs::path& p : paths) measure(p, t);
    fmt::print("\n{} tall pieces: zlib -9 {}, with blocks {} ({:.3f} of zlib)\n", t.pieces, t.zlib, t.blocks,
               double(t.blocks) / double(t.zlib));
    fmt::print("{} made today: {} bytes today, {} with blocks ({:.3f} of today), zlib -9 {}; {} larger than today; "
               "{} refused today\n",
               t.today_pieces, t.today, t.blocks_of_made, double(t.blocks_of_made) / double(t.today), t.zlib_of_made,
               t.larger, t.refused_today);
    fmt::print("loaded before the first screen shows, at 25 KB a second: today up to {} bytes ({:.1f} s); "
               "streamed up to {} bytes ({:.2f} s)\n",
               t.largest_today, double(t.largest_today) / FLOPPY_BYTES_PER_SECOND, t.largest_load_image,
               double(t.largest_load_image) / FLOPPY_BYTES_PER_SECOND);
    return 0;
}
