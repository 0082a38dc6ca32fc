/*
 * Checks the row block codec from both sides. Blocks that go through compress_block must come back
 * unchanged from decompress_block and stay within a size bound, and handwritten codes that break
 * the format must be refused with a fixed message. Small generators build the blocks, and two
 * parameterised suites run them as named cases. The decoder gets the block's size as an argument,
 * so each broken case pairs its codes with a size.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "writer/row_blocks.h"

namespace {

std::vector<u8> repeated(std::size_t count, u8 value) { return std::vector<u8>(count, value); }

// Bytes no match can shorten: each three-byte string once.
std::vector<u8> unmatched(std::size_t count) {
    std::vector<u8> out;
    // 7 is odd, so 256 bytes in a row all differ; the second term shifts each following 256, so
    // index 256 gives 13 where index 0 gave 0.
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<u8>((i * 7 + (i >> 8) * 13) & 0xFF));
    return out;
}

// Cells of one character and colour, as video memory holds them.
std::vector<u8> cell_run(std::size_t cells) {
    std::vector<u8> out;
    for (std::size_t i = 0; i < cells; ++i) out.insert(out.end(), {0xDB, 0x1E});
    return out;
}

// Each call of unmatched starts again at index 0, so joining two results puts a copy exactly the
// first part's length back: 160, 512 or 301 bytes.
std::vector<u8> joined(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct BlockCase {
    const char* name;
    std::vector<u8> block;
    std::size_t most_bytes;  // the code is at most this long
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the block's
// bytes.
void PrintTo(const BlockCase& c, std::ostream* out) { *out << c.name; }

class RowBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(RowBlock, DecodesToItselfInFewBytes) {
    const BlockCase& c = GetParam();
    const std::vector<u8> codes = writer::compress_block(c.block);
    EXPECT_EQ(writer::decompress_block(codes, c.block.size()), c.block);
    // An upper bound, so shorter codes pass too. The bounds step where a length field grows: from
    // 6 to 7 literals 7 becomes 9, the literal and a length byte; from 261 to 262 it goes from 263
    // to 266, the literal and two more length bytes.
    EXPECT_LE(codes.size(), c.most_bytes);
}

// Each length field at the edges of its forms: in the token, one byte, a word.
INSTANTIATE_TEST_SUITE_P(
    Blocks, RowBlock,
    testing::Values(BlockCase{"empty", {}, 0}, BlockCase{"one_literal", {0x41}, 2},
                    BlockCase{"six_literals", unmatched(6), 7}, BlockCase{"seven_literals", unmatched(7), 9},
                    BlockCase{"261_literals", unmatched(261), 263}, BlockCase{"262_literals", unmatched(262), 266},
                    BlockCase{"run_in_the_token", repeated(18, 0x20), 4},
                    BlockCase{"run_with_a_length_byte", repeated(19, 0x20), 5},
                    BlockCase{"run_with_a_length_word", repeated(4000, 0xB1), 7},
                    BlockCase{"cells_of_one_colour", cell_run(2000), 8},
                    // Whole cells back, up to 512 bytes: a one-byte offset; an odd offset: a word.
                    BlockCase{"row_repeated", joined({unmatched(160), unmatched(160)}), 160 + 5},
                    BlockCase{"cells_512_back", joined({unmatched(512), unmatched(300)}), 512 + 5},
                    BlockCase{"odd_offset", joined({unmatched(301), unmatched(301)}), 301 + 6},
                    BlockCase{"largest", unmatched(65535), 65535 + 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RowBlock, RefusesABlockTooLargeForItsOffsets) {
    EXPECT_THROW(writer::compress_block(repeated(65536, 0)), std::invalid_argument);
}

struct BadCodes {
    const char* name;
    std::vector<u8> codes;
    std::size_t size;
    const char* message;
};

class BrokenRowBlock : public testing::TestWithParam<BadCodes> {};

TEST_P(BrokenRowBlock, IsRefusedInOneLine) {
    const BadCodes& c = GetParam();
    try {
        writer::decompress_block(c.codes, c.size);
        ADD_FAILURE() << "decoded";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

// In the first case 30h announces three literals and one follows; in the second all three follow,
// but the block holds two. In the last, one literal fills the block and a byte is left over.
INSTANTIATE_TEST_SUITE_P(
    Codes, BrokenRowBlock,
    testing::Values(BadCodes{"ends_early", {0x30, 0x41}, 3, "the row block's codes end early"},
                    BadCodes{"literals_past_the_end", {0x30, 0x41, 0x42, 0x43}, 2, "the row block's literals pass its end"},
                    BadCodes{"match_before_the_block", {0x90, 0x41, 0x01}, 5, "a row block's match reaches before it"},
                    BadCodes{"match_past_the_end", {0xAF, 0x41, 0x42, 0x00, 0x10}, 10, "the row block's match passes its end"},
                    BadCodes{"codes_after_the_end", {0x10, 0x41, 0x00}, 1, "the row block has codes past its end"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
