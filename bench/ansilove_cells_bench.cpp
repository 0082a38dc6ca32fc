// `vitrine render` beside ansilove over a folder of real art, cell by cell:
// every piece rendered by both with matching options, and the colours of
// each character cell compared (the set of colours its pixels have, so that
// the glyphs of ansilove's own font do not count, only which colours the
// cell shows). Prints a table and the pieces that differ.
//
// Options: ansilove draws what vitrine draws by default: -b 9 (-b 8 where
// vitrine draws 132 columns in the SVGA's 8-dot cells), -c with the SAUCE
// width, -i with the SAUCE iCE flag, -f 80x50 for the 8 x 8 font of the
// SAUCE names "IBM VGA50" and "IBM EGA43".
//
// A piece that vitrine refuses, or whose rows differ from ansilove's, is a
// difference too. Over ../shared/art/blocktronics (153 pieces), 139 agree
// in size and in every cell; the rest, and why:
// - ansilove draws the SAUCE record, and the comment block before it, as
//   text when no end-of-file character comes before them: 2 rows more (12
//   with comments) below the art (cx-moonlit_dance, del_after, del_ink2,
//   fil-farm, fil-koku, we-meetSpaceInvaders); cut off, the sizes agree.
// - ansilove keeps the blank lines that end a file; vitrine ends at the
//   last row drawn (sp_-b7, rad2m-BSIDES).
// - SAUCE gives the rows: vitrine keeps the 40 that rad-PHARCYDE's record
//   says, ansilove draws 39.
// - ansilove moves 8 columns for a tab, not to the next tab stop (bym-jul7,
//   zii-13-2, cow), and draws BEL as a glyph (fil-bloq, cow), so the cells
//   after them shift; mi-google differs in one cell, and holds control
//   characters (0Eh, 19h) that the two may read apart.
//
//   bench_ansilove_cells ../shared/art/blocktronics [VITRINE]

#include <png.h>

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "files/whole_file.h"
#include "import/sauce.h"

namespace {

namespace fs = std::filesystem;

std::string vitrine_program = VITRINE_EXE;

struct Pixels {
    unsigned width = 0, height = 0;
    std::vector<u8> rgb;
    u32 at(unsigned x, unsigned y) const {
        const u8* p = &rgb[(std::size_t{y} * width + x) * 3];
        return u32{p[0]} << 16 | u32{p[1]} << 8 | p[2];
    }
};

std::optional<Pixels> read_pixels(const fs::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    png.format = PNG_FORMAT_RGB;
    Pixels pixels{png.width, png.height, std::vector<u8>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, pixels.rgb.data(), 0, nullptr)) return std::nullopt;
    return pixels;
}

std::string shell_word(const std::string& text) { return "'" + text + "'"; }

bool ran(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

struct Options {
    unsigned cell_width = 9, cell_height = 16;
    std::string ansilove;  // its options
};

// What the SAUCE record asks of ansilove, to draw as vitrine draws by default.
Options options_for(const std::vector<u8>& bytes) {
    Options o;
    const std::optional<import::Sauce> sauce = import::split_sauce(bytes).sauce;
    unsigned columns = 0;
    if (sauce && sauce->describes_text() && sauce->tinfo1) columns = sauce->tinfo1;
    if (sauce && sauce->data_type == import::SAUCE_BINARY_TEXT && sauce->file_type) columns = 2u * sauce->file_type;
    if (columns == 132) o.cell_width = 8;
    o.ansilove = fmt::format("-b {}", o.cell_width);
    if (columns) o.ansilove += fmt::format(" -c {}", columns);
    if (sauce && sauce->has_text_flags() && sauce->ice()) o.ansilove += " -i";
    const std::string font = sauce ? sauce->font_name : "";
    if (font.starts_with("IBM VGA50") || font.starts_with("IBM EGA43")) {
        o.ansilove += " -f 80x50";
        o.cell_height = 8;
    }
    return o;
}

struct Row {
    std::string name, options, problem;
    unsigned ours_width = 0, ours_height = 0, theirs_width = 0, theirs_height = 0;
    std::size_t cells = 0, differing = 0;
};

std::set<u32> cell_colours(const Pixels& p, unsigned x0, unsigned y0, const Options& o) {
    std::set<u32> colours;
    for (unsigned y = y0; y < y0 + o.cell_height; ++y)
        for (unsigned x = x0; x < x0 + o.cell_width; ++x) colours.insert(p.at(x, y));
    return colours;
}

Row compare(const fs::path& piece, const fs::path& out) {
    Row row;
    row.name = piece.filename().string();
    const Options o = options_for(files::read_file(piece.string()));
    row.options = o.ansilove;
    const fs::path ours = out / (row.name + ".vitrine.png"), theirs = out / (row.name + ".ansilove.png");
    if (!ran(shell_word(vitrine_program) + " render " + shell_word(piece.string()) + " --jobs 1 -o " + shell_word(ours.string())))
        row.problem = "vitrine refuses it";
    else if (!ran("ansilove -q " + o.ansilove + " " + shell_word(piece.string()) + " -o " + shell_word(theirs.string())))
        row.problem = "ansilove refuses it";
    if (!row.problem.empty()) return row;
    const std::optional<Pixels> a = read_pixels(ours), b = read_pixels(theirs);
    if (!a || !b) {
        row.problem = "a picture does not decode";
        return row;
    }
    row.ours_width = a->width, row.ours_height = a->height, row.theirs_width = b->width, row.theirs_height = b->height;
    if (a->width != b->width) row.problem = "widths differ";
    else if (a->height != b->height) row.problem = "rows differ";
    const unsigned columns = std::min(a->width, b->width) / o.cell_width;
    const unsigned rows = std::min(a->height, b->height) / o.cell_height;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c) {
            ++row.cells;
            const unsigned x = c * o.cell_width, y = r * o.cell_height;
            row.differing += cell_colours(*a, x, y, o) != cell_colours(*b, x, y, o);
        }
    fs::remove(ours);
    fs::remove(theirs);
    return row;
}

void report(const std::vector<Row>& rows) {
    fmt::print("{:<40} {:<18} {:>11} {:>11} {:>8} {:>8}  {}\n", "piece", "ansilove options", "vitrine", "ansilove",
               "cells", "differ", "");
    unsigned same = 0;
    for (const Row& r : rows) {
        same += r.problem.empty() && r.differing == 0;
        fmt::print("{:<40} {:<18} {:>5}x{:<5} {:>5}x{:<5} {:>8} {:>8}  {}\n", r.name, r.options, r.ours_width,
                   r.ours_height, r.theirs_width, r.theirs_height, r.cells, r.differing, r.problem);
    }
    fmt::print("\n{} pieces, {} with the same colours in every cell and the same size; the others:\n", rows.size(),
               same);
    for (const Row& r : rows)
        if (!r.problem.empty() || r.differing)
            fmt::print("  {}: {}{} of {} cells differ\n", r.name, r.problem.empty() ? "" : r.problem + "; ",
                       r.differing, r.cells);
}

void run(const fs::path& folder) {
    std::vector<fs::path> pieces;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".txt") pieces.push_back(entry.path());
    std::sort(pieces.begin(), pieces.end());
    if (pieces.empty()) throw std::runtime_error(fmt::format("{}: no art in the folder", folder.string()));
    char pattern[] = "/tmp/vitrine-ansilove-cells-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    const fs::path out = pattern;
    std::vector<Row> rows(pieces.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < pieces.size();) rows[i] = compare(pieces[i], out);
    };
    {
        std::vector<std::jthread> workers;
        for (unsigned n = 0; n < std::max(1u, std::thread::hardware_concurrency() / 2); ++n) workers.emplace_back(work);
    }
    fs::remove_all(out);
    report(rows);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string_view(argv[1]) == "--help") {
        fmt::print(stderr, "usage: bench_ansilove_cells ART_FOLDER [VITRINE]   (for example ../shared/art/blocktronics)\n");
        return 2;
    }
    if (argc == 3) vitrine_program = argv[2];
    if (!fs::is_directory(argv[1])) {
        fmt::print("bench_ansilove_cells: {}: no such folder; skipped\n", argv[1]);
        return 0;
    }
    try {
        run(argv[1]);
    } catch (const std::exception& e) {
        fmt::print(stderr, "bench_ansilove_cells: {}\n", e.what());
        return 1;
    }
    return 0;
}
