/*
 * Builds streams of timed screen steps and works out, apart from the viewer, which cells they
 * leave. `played_cells` replays a stream up to a character count; `played_screen` stores its full
 * replay as the screen beside the stream itself. `with_block_steps` works on a finished file
 * instead, putting other steps into its block. Steps must be in order of arrival, since the replay
 * stops at the first one that is too late.
 */
#include "support/played_streams.h"

#include <algorithm>
#include <random>
#include <span>
#include <stdexcept>

#include "writer/row_block_parts.h"
#include "writer/row_blocks.h"
#include <string>

namespace testing_support {

namespace {

constexpr u8 BLANK_CHARACTER = 0x20;

void add_run(writer::PlayedStream& s, u32 arrival, writer::PlayKind kind, u8 row, u8 column, u8 attribute,
             const std::string& text) {
    // The step records where its text will begin, so it has to be added before the characters are.
    s.steps.push_back({arrival, kind, attribute, row, column, static_cast<u16>(text.size()),
                       static_cast<u32>(s.characters.size())});
    s.characters.insert(s.characters.end(), text.begin(), text.end());
}

void add_lines(writer::PlayedStream& s, u32 arrival, writer::PlayKind kind, u16 count) {
    s.steps.push_back({arrival, kind, 0, 0, 0, count, 0});
}

}  // namespace

std::vector<u8> played_cells(const writer::PlayedStream& stream, u16 columns, u16 rows, u32 characters) {
    std::vector<u8> cells(2u * columns * rows);
    auto blank = [&](std::size_t from) {
        for (std::size_t i = from; i < cells.size(); i += 2) cells[i] = BLANK_CHARACTER, cells[i + 1] = stream.blank;
    };
    blank(0);
    for (const writer::PlayStep& s : stream.steps) {
        if (s.arrival > characters) break;
        if (s.kind == writer::PlayKind::clear) blank(0);
        // A scroll by all the rows moves nothing and blanks the whole screen; a larger count is
        // ignored.
        if (s.kind == writer::PlayKind::scroll && s.count <= rows) {
            const std::size_t moved = 2u * columns * s.count;
            std::copy(cells.begin() + static_cast<std::ptrdiff_t>(moved), cells.end(), cells.begin());
            blank(cells.size() - moved);
        }
        // Runs that the writer refuses draw nothing here.
        if (!s.is_run() || s.first + std::size_t{s.count} > stream.characters.size() || s.row >= rows ||
            s.column + s.count > columns)
            continue;
        // A paced run shows one more cell with each character, its first on arrival: ten cells
        // arriving at 60 show five at 64 and all at 69.
        const u32 shown = s.kind == writer::PlayKind::paced_cells ? std::min<u32>(s.count, characters - s.arrival + 1)
                                                                   : s.count;
        for (u32 i = 0; i < shown; ++i) {
            const std::size_t at = 2u * (s.row * columns + s.column + i);
            cells[at] = stream.characters[s.first + i];
            cells[at + 1] = s.attribute;
        }
    }
    return cells;
}

std::vector<u8> with_block_steps(std::vector<u8> file, const std::vector<u8>& steps) {
    constexpr std::size_t HEADER = 0xB0 + 0x0FC0;
    auto get32 = [&file](std::size_t at) {
        return file[at] | u32{file[at + 1]} << 8 | u32{file[at + 2]} << 16 | u32{file[at + 3]} << 24;
    };
    auto put32 = [&file](std::size_t at, u32 value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<u8>(value >> (8 * i));
    };
    // The header's offset and the index entries count from different places: the index lies 0xB0
    // further into the file than its offset says, while an entry is used as a file position as it
    // is.
    const std::size_t index = 0xB0 + get32(HEADER + 0x39);
    const u32 from = get32(index + 4), to = get32(index + 8);
    writer::RowBlocks blocks;
    // A block is four bytes for the stamp, the steps' uncoded size as a low-first word, then the
    // codes, padded to an even length: 9 bytes of codes make 15, so 16 are stored.
    std::vector<u8>& block = blocks.blocks.emplace_back(4, 0);
    block.push_back(static_cast<u8>(steps.size()));
    block.push_back(static_cast<u8>(steps.size() >> 8));
    const std::vector<u8> codes = writer::compress_block(steps);
    block.insert(block.end(), codes.begin(), codes.end());
    if (block.size() % 2) block.push_back(0);
    // Nothing behind the block is moved, so the new one must fit in the old one's place.
    if (from + block.size() > to) throw std::invalid_argument("the steps' block is longer than the file's");
    // The new end goes into the index first, because the stamp is taken with these 12 bytes of it.
    put32(index + 8, static_cast<u32>(from + block.size()));
    const u32 stamp = writer::stamp_blocks(std::span<const u8>(file).subspan(index, 12), blocks);
    std::copy(block.begin(), block.end(), file.begin() + from);
    put32(HEADER + 0x3F, stamp);
    return file;
}

writer::StoredScreen played_screen(writer::PlayedStream stream) {
    // The frame is drawn before the stream is moved into the extension.
    writer::StoredScreen screen = writer::text_screen(80, 25, played_cells(stream, 80, 25));
    screen.extension = writer::Extension{};
    screen.extension->play = std::move(stream);
    return screen;
}

writer::PlayedStream typed_stream() {
    writer::PlayedStream s;
    s.rate = 1440;
    s.length = 400;
    s.blank = 0x17;
    add_run(s, 1, writer::PlayKind::paced_cells, 0, 0, 0x1F, "Typed one a character");
    add_run(s, 30, writer::PlayKind::cells, 5, 10, 0x4E, "ALL AT ONCE");
    add_run(s, 31, writer::PlayKind::cells, 5, 21, 0x2A, "!!");
    add_run(s, 60, writer::PlayKind::paced_cells, 24, 70, 0x07, "0123456789");
    // The scroll takes the first line off the top and brings the digits from row 24 to row 21,
    // where the next run covers them. After the clear, the last two runs alone make the final
    // frame.
    add_lines(s, 100, writer::PlayKind::scroll, 3);
    add_run(s, 150, writer::PlayKind::cells, 21, 0, 0x70, std::string(80, '='));
    add_lines(s, 200, writer::PlayKind::clear, 1);
    add_run(s, 260, writer::PlayKind::paced_cells, 12, 30, 0x1E, "the last frame");
    add_run(s, 390, writer::PlayKind::cells, 24, 79, 0x0C, "*");
    return s;
}

writer::PlayedStream long_stream() {
    writer::PlayedStream s;
    s.rate = 11520;
    s.blank = 0x07;
    std::mt19937 random(25);
    u32 at = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text(60, ' ');
        // Characters run from 21h to FEh, so none is a space. The fixed seed gives a build the
        // same stream at every call.
        for (char& c : text) c = static_cast<char>(0x21 + random() % 0xDE);
        // A step of 61 lets a paced run of 60 finish before the next begins. Columns stay under
        // 20, so a run ends by column 79; the last arrives at 24,400 and the length is 24,500.
        at += 61;
        add_run(s, at, i % 3 ? writer::PlayKind::cells : writer::PlayKind::paced_cells, static_cast<u8>(random() % 25),
                static_cast<u8>(random() % 20), static_cast<u8>(random()), text);
    }
    s.length = at + 100;
    return s;
}

}  // namespace testing_support
