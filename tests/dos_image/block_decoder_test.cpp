// The 8086 module's row block decoder, run alone under emulation, against
// the writer's coder: it makes the very bytes that were coded, and codes
// that go wrong stop it before it writes past the block or reads past them.

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "module_routine.h"
#include "writer/row_blocks.h"

using namespace testing_support;

namespace {

// As in the viewer's work area: the cache where the screen's rows end, the
// codes in the buffer behind it, neither on a paragraph.
constexpr u16 WORK_SEGMENT = 0x3000;
constexpr u16 CELLS_OFFSET = 0x1043;
constexpr u16 CODES_OFFSET = 0x6007;
constexpr u8 UNTOUCHED = 0xA5;

struct Decoded {
    bool ok;
    std::vector<u8> cells;
    bool strayed;  // read outside the codes and the cells, or wrote outside the cells
};

bool inside(u32 at, u32 start, std::size_t size) { return at >= start && at < start + size; }

// The codes as a block is stored may go on past its cells: a padding byte.
Decoded decode_86(const std::vector<u8>& codes, std::size_t size, std::size_t stored_size) {
    ModuleRoutine routine("decode_block");
    std::vector<u8>& memory = routine.memory();
    const u32 cells = ModuleRoutine::linear(WORK_SEGMENT, CELLS_OFFSET);
    std::fill(memory.begin() + cells, memory.begin() + cells + (CODES_OFFSET - CELLS_OFFSET), UNTOUCHED);
    std::copy(codes.begin(), codes.end(), memory.begin() + ModuleRoutine::linear(WORK_SEGMENT, CODES_OFFSET));
    RoutineRegisters in;
    in.ds = WORK_SEGMENT;
    in.si = CODES_OFFSET;
    in.cx = static_cast<u16>(stored_size);
    in.es = WORK_SEGMENT;
    in.di = CELLS_OFFSET;
    in.dx = static_cast<u16>(size);
    const RoutineRegisters out = routine.run(in);
    const u32 code_start = ModuleRoutine::linear(WORK_SEGMENT, CODES_OFFSET);
    bool strayed = false;
    for (u32 at : routine.reads()) strayed |= !inside(at, code_start, stored_size) && !inside(at, cells, size);
    for (u32 at : routine.writes()) strayed |= !inside(at, cells, size);
    return {!out.carry, std::vector<u8>(memory.begin() + cells, memory.begin() + cells + size), strayed};
}

Decoded decode_86(const std::vector<u8>& codes, std::size_t size) { return decode_86(codes, size, codes.size()); }

// Cells of text art: runs of one character and colour, words, shading.
std::vector<u8> art_rows(std::size_t columns, std::size_t rows, u32 seed) {
    std::mt19937 random(seed);
    std::vector<u8> cells;
    const u8 shades[] = {0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF};
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns;) {
            const std::size_t run = 1 + random() % 12;
            const u8 ch = random() % 3 ? shades[random() % 7] : u8('a' + random() % 26);
            const u8 attribute = u8(random() % 4 ? 0x07 : random());
            for (std::size_t k = 0; k < run && c < columns; ++k, ++c) {
                cells.push_back(ch);
                cells.push_back(attribute);
            }
        }
    }
    return cells;
}

std::vector<u8> random_bytes(std::size_t size, u32 seed) {
    std::mt19937 random(seed);
    std::vector<u8> bytes(size);
    for (u8& b : bytes) b = static_cast<u8>(random());
    return bytes;
}

std::vector<u8> repeated(std::vector<u8> pattern, std::size_t size) {
    std::vector<u8> bytes;
    while (bytes.size() < size) bytes.push_back(pattern[bytes.size() % pattern.size()]);
    return bytes;
}

std::vector<u8> joined(std::vector<u8> a, const std::vector<u8>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct BlockCase {
    const char* name;
    std::vector<u8> cells;
};

// Each token form: short and long literal runs (the length byte, 255 and a
// word), short and long matches, one-byte and word offsets, matches that
// overlap what they make.
std::vector<BlockCase> block_cases() {
    return {
        {"one_cell", {0x41, 0x1F}},
        {"random_literals_with_a_word_length", random_bytes(4000, 1)},
        {"literals_with_a_length_byte", joined(random_bytes(100, 2), repeated({0x20, 0x07}, 40))},
        {"one_cell_repeated_with_a_word_length", repeated({0xDB, 0x4E}, 4000)},
        {"match_with_a_length_byte", joined(random_bytes(10, 3), repeated({0x20, 0x07}, 200))},
        {"odd_period_overlaps_with_word_offsets", repeated({1, 2, 3}, 999)},
        {"far_repeat_with_a_word_offset", joined(random_bytes(1500, 4), random_bytes(1500, 4))},
        {"near_repeat_of_a_row", joined(random_bytes(160, 5), random_bytes(160, 5))},
        {"art_80_columns", art_rows(80, 25, 6)},
        {"art_132_columns", art_rows(132, 25, 7)},
        {"art_40_columns_last_block", art_rows(40, 7, 8)},
    };
}

TEST(BlockDecoder86, MakesTheCodedCellsAndStaysInsideThem) {
    for (const BlockCase& c : block_cases()) {
        const std::vector<u8> codes = writer::compress_block(c.cells);
        ASSERT_EQ(writer::decompress_block(codes, c.cells.size()), c.cells) << c.name;
        const Decoded d = decode_86(codes, c.cells.size());
        EXPECT_TRUE(d.ok) << c.name;
        EXPECT_EQ(d.cells, c.cells) << c.name;
        EXPECT_FALSE(d.strayed) << c.name;
    }
}

TEST(BlockDecoder86, MakesRandomBlocksOfRealLikeRows) {
    std::mt19937 random(22);
    for (int i = 0; i < 40; ++i) {
        const std::size_t columns = (random() % 2 ? 80 : 1 + random() % 132);
        const std::vector<u8> cells = art_rows(columns, 1 + random() % 25, static_cast<u32>(random()));
        const Decoded d = decode_86(writer::compress_block(cells), cells.size());
        EXPECT_TRUE(d.ok) << "block " << i;
        EXPECT_EQ(d.cells, cells) << "block " << i;
        EXPECT_FALSE(d.strayed) << "block " << i;
    }
}

TEST(BlockDecoder86, EndsWhenTheCellsAreMadeWhateverCodesFollow) {
    const std::vector<u8> cells = art_rows(80, 3, 10);
    std::vector<u8> codes = writer::compress_block(cells);
    const std::size_t coded = codes.size();
    codes.insert(codes.end(), {0x00, 0xFF, 0x7F});  // a padding byte, then what no block makes
    const Decoded d = decode_86(codes, cells.size(), coded + 1);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.cells, cells);
    EXPECT_FALSE(d.strayed);
}

struct DamageCase {
    const char* name;
    std::vector<u8> codes;
    std::size_t size;
};

// Codes that go wrong, each in one way: the decoder refuses them and stays
// inside the block and the codes. (A block of no bytes takes a token too, as
// the core decodes it; the writer's decoder makes it of no codes.)
std::vector<DamageCase> damage_cases() {
    const std::vector<u8> art = writer::compress_block(art_rows(80, 25, 9));
    std::vector<u8> cut = art;
    cut.resize(art.size() / 2);
    return {
        {"no_token", {}, 2},
        {"no_token_for_a_block_of_no_bytes", {}, 0},
        {"literals_past_the_block", {0x30, 1, 2, 3}, 2},
        {"literals_past_the_codes", {0x30, 1, 2}, 4},
        {"literal_length_byte_missing", {0x70}, 300},
        {"literal_length_word_cut", {0x70, 0xFF, 0x10}, 300},
        {"literal_length_passes_64k", {0x70, 0xFF, 0xFF, 0xFF}, 0xE000},
        {"offset_missing", {0x10, 1}, 8},
        {"word_offset_cut", {0x10, 1, 1}, 8},
        {"offset_zero", {0x10, 1, 0, 0}, 8},
        {"offset_before_the_block", {0x90, 1, 0}, 8},
        {"word_offset_before_the_block", {0x10, 1, 2, 0}, 8},
        {"match_past_the_block", {0x20, 1, 2, 0x80, 0}, 6},
        {"match_length_byte_missing", {0x2F, 1, 2, 0x80, 0}, 100},
        {"match_length_passes_64k", {0x2F, 1, 2, 0x80, 0, 0xFF, 0xFF, 0xFF}, 0xE000},
        {"art_cut_in_half", cut, 4000},
    };
}

TEST(BlockDecoder86, RefusesCodesThatGoWrongWithoutPassingTheirEnds) {
    for (const DamageCase& c : damage_cases()) {
        if (c.size) {
            EXPECT_THROW(writer::decompress_block(c.codes, c.size), std::invalid_argument) << c.name;
        }
        const Decoded d = decode_86(c.codes, c.size);
        EXPECT_FALSE(d.ok) << c.name;
        EXPECT_FALSE(d.strayed) << c.name;
    }
}

}  // namespace
