// Screen-file sizes of the tall pieces of a folder of art (every piece taller
// than its display): the file as `make` writes it, with the rows after the
// first screen in row blocks (writer/extended_layout.md), against the file
// with a row index that earlier builds wrote and against zlib -9 of the
// piece's cells; what DOS loads before the first screen shows, and the
// largest block that one PgDn reads. Sizes only; run on demand:
// build/bench/bench_row_blocks ART_FOLDER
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
#include "reader/screen_file_reader.h"
#include "writer/row_block_parts.h"
#include "writer/screen_file.h"

namespace {

namespace fs = std::filesystem;

std::size_t zlib9(const std::vector<u8>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<u8> out(size);
    if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("zlib failed");
    return size;
}

// The file with a row index, as earlier builds wrote it; none where it
// would pass 480 KB (the writer then uses blocks).
std::optional<std::size_t> row_index_file(writer::StoredScreen s) {
    s.extension->row_blocks = false;
    const std::vector<u8> file = writer::build_screen_file(s);
    if (reader::read_screen_file(file).row_blocks) return std::nullopt;
    return file.size();
}

struct Made {
    std::size_t size = 0, loaded = 0, largest_block = 0;
    bool streamed = false;
};

Made made_file(const writer::StoredScreen& s) {
    const std::vector<u8> file = writer::build_screen_file(s);
    const reader::ScreenFileInfo info = reader::read_screen_file(file);
    Made m;
    m.size = file.size();
    m.loaded = std::min<std::size_t>(file.size(), std::size_t{info.mz_pages} * 512);
    if (!info.row_blocks) return m;
    m.streamed = info.row_blocks->streamed;
    for (std::size_t k = 1; k + 1 < info.row_blocks->offsets.size(); ++k)
        m.largest_block = std::max<std::size_t>(m.largest_block, info.row_blocks->offsets[k + 1] - info.row_blocks->offsets[k]);
    return m;
}

struct Totals {
    std::size_t pieces = 0, made = 0, zlib = 0, streamed = 0;
    std::size_t indexed_pieces = 0, indexed = 0, made_of_indexed = 0, larger = 0;
    std::size_t largest_indexed = 0, largest_loaded = 0, largest_block = 0;
    double worst = 0;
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
    const std::optional<std::size_t> indexed = row_index_file(s);
    const std::size_t zlib = zlib9(writer::cell_pairs(s, 0, s.stored_rows()));
    const Made m = made_file(s);
    ++t.pieces;
    t.zlib += zlib;
    t.made += m.size;
    t.streamed += m.streamed;
    t.largest_loaded = std::max(t.largest_loaded, m.loaded);
    t.largest_block = std::max(t.largest_block, m.largest_block);
    if (indexed) {
        ++t.indexed_pieces;
        t.indexed += *indexed;
        t.made_of_indexed += m.size;
        t.largest_indexed = std::max(t.largest_indexed, *indexed);
        t.larger += m.size > *indexed;
        t.worst = std::max(t.worst, double(m.size) / double(*indexed));
    }
    fmt::print("{:<40} {:>5} {:>9} {:>9} {:>9} {:>6.2f} {:>8} {:>6}\n", path.filename().string(), s.stored_rows(),
               indexed ? fmt::format("{}", *indexed) : "refused", zlib, m.size, double(m.size) / double(zlib), m.loaded,
               m.streamed ? "yes" : "no");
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
    fmt::print("{:<40} {:>5} {:>9} {:>9} {:>9} {:>6} {:>8} {:>6}\n", "piece", "rows", "row index", "zlib -9", "made",
               "/zlib", "loaded", "reads");
    Totals t;
    for (const fs::path& p : paths) measure(p, t);
    fmt::print("\n{} tall pieces: made {} bytes, zlib -9 of the cells {} ({:.3f} of zlib); {} stream\n", t.pieces, t.made,
               t.zlib, double(t.made) / double(t.zlib), t.streamed);
    fmt::print("{} with a row index under 480 KB: {} bytes with it, {} made ({:.3f}); {} larger than with it, the "
               "largest share {:.3f}\n",
               t.indexed_pieces, t.indexed, t.made_of_indexed, double(t.made_of_indexed) / double(t.indexed), t.larger,
               t.worst);
    fmt::print("loaded before the first screen shows, at 25 KB a second: with a row index up to {} bytes ({:.2f} s), "
               "made up to {} bytes ({:.2f} s); the largest block {} bytes ({:.3f} s)\n",
               t.largest_indexed, double(t.largest_indexed) / FLOPPY_BYTES_PER_SECOND, t.largest_loaded,
               double(t.largest_loaded) / FLOPPY_BYTES_PER_SECOND, t.largest_block,
               double(t.largest_block) / FLOPPY_BYTES_PER_SECOND);
    return 0;
}
