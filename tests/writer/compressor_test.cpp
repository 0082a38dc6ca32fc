// The row coding: smallest output, the C0h rule, parts coded on their own,
// and round trips through the reader's decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "test_screens.h"
#include "writer/compressor.h"
#include "writer/screen_file.h"
#include "writer/screen_file_reader.h"

namespace {

using writer::CompressedData;

CompressedData compress(const std::vector<u8>& part) {
    CompressedData out;
    writer::compress_part(part, out);
    return out;
}

// The fewest code bytes for a part, over every split into literals and runs.
std::size_t optimum(const std::vector<u8>& part) {
    std::vector<std::size_t> best(part.size() + 1, std::numeric_limits<std::size_t>::max());
    best[0] = 0;
    for (std::size_t end = 1; end <= part.size(); ++end) {
        if (part[end - 1] < 0xC0) best[end] = best[end - 1] + 1;
        for (std::size_t n = 1; n <= 63 && n <= end && part[end - n] == part[end - 1]; ++n)
            best[end] = std::min(best[end], best[end - n] + 2);
    }
    return best[part.size()];
}

// Splits code bytes at part ends; fails when a code carries past one.
std::vector<std::vector<u8>> decode_parts(const std::vector<u8>& codes, std::size_t part_length) {
    std::vector<std::vector<u8>> parts;
    std::size_t p = 0;
    while (p < codes.size()) {
        std::vector<u8> part;
        while (part.size() < part_length) {
            const u8 code = codes.at(p++);
            if (code <= 0xC0) {
                EXPECT_LT(code, 0xC0) << "C0h and above go as runs";
                part.push_back(code);
                continue;
            }
            const u8 value = codes.at(p++);
            const std::size_t count = code & 0x3F;
            EXPECT_TRUE(count > 1 || value >= 0xC0) << "a single byte below C0h goes as a literal";
            EXPECT_LE(part.size() + count, part_length) << "a run crosses the end of a part";
            part.insert(part.end(), count, value);
        }
        parts.push_back(part);
    }
    return parts;
}

TEST(Compressor, CodeExamples) {
    const struct {
        std::vector<u8> part, codes;
    } cases[] = {
        {{0x41}, {0x41}},
        {{0xC0}, {0xC1, 0xC0}},
        {{0xFF, 0xFF}, {0xC2, 0xFF}},
        {{0x40, 0x80, 0xBF}, {0x40, 0x80, 0xBF}},
        {{0x20, 0x20}, {0xC2, 0x20}},
        {std::vector<u8>(63, 0x20), {0xFF, 0x20}},
        {std::vector<u8>(64, 0x20), {0xFF, 0x20, 0x20}},
        {std::vector<u8>(64, 0xDB), {0xFF, 0xDB, 0xC1, 0xDB}},
        {std::vector<u8>(126, 0), {0xFF, 0, 0xFF, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(compress(c.part).bytes, c.codes);
}

TEST(Compressor, CountsLiteralsAndRuns) {
    const CompressedData out = compress({'a', 'b', 'b', 'b', 0xC4, 'c', 'd'});
    EXPECT_EQ(out.literals, 3u);
    EXPECT_EQ(out.runs, 2u);
}

TEST(Compressor, MatchesTheOptimumOnSmallRows) {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> length(1, 200), stretch(1, 130), pick(0, 3);
    const u8 alphabet[] = {0x20, 0xBF, 0xC0, 0xDB};
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<u8> part;
        const std::size_t size = static_cast<std::size_t>(length(rng));
        while (part.size() < size) {
            const u8 value = alphabet[pick(rng)];
            const std::size_t n = std::min(size - part.size(), static_cast<std::size_t>(stretch(rng)));
            part.insert(part.end(), n, value);
        }
        ASSERT_EQ(compress(part).bytes.size(), optimum(part)) << "trial " << trial;
    }
}

TEST(Compressor, KeepsTheTwoHalvesOfATextRowApart) {
    // Characters, attributes and the next row all blank: still one run set per part.
    const writer::StoredScreen s = writer::text_screen(80, 2, std::vector<u8>(320, 0x20));
    const CompressedData out = writer::compress_screen_data(s.rows_data, s.row_bytes);
    std::vector<u8> expected;
    for (int part = 0; part < 4; ++part) expected.insert(expected.end(), {0xFF, 0x20, 0xD1, 0x20});
    EXPECT_EQ(out.bytes, expected);
}

TEST(Compressor, NeverCrossesAPartOnRandomScreens) {
    std::mt19937 rng(2);
    for (u16 part_length : std::initializer_list<u16>{1, 2, 40, 63, 64, 80, 132}) {
        const std::vector<u8> data = writer_test::random_bytes(rng, part_length * 60u);
        const CompressedData out = writer::compress_screen_data(data, part_length);
        std::vector<u8> joined;
        for (const auto& part : decode_parts(out.bytes, part_length)) joined.insert(joined.end(), part.begin(), part.end());
        EXPECT_EQ(joined, data) << "parts of " << part_length;
    }
}

TEST(Compressor, RoundTripsEveryRowLayoutThroughTheReader) {
    std::mt19937 rng(3);
    const struct {
        u8 type;
        u16 row_bytes, rows;
    } layouts[] = {{viewer::SCREEN_TEXT, 80, 25},  {viewer::SCREEN_TEXT, 80, 50}, {viewer::SCREEN_TEXT, 132, 25},
                   {viewer::SCREEN_TEXT, 40, 25},  {viewer::SCREEN_CGA, 80, 200}, {viewer::SCREEN_HERCULES, 90, 348}};
    for (const auto& layout : layouts) {
        const writer::StoredScreen s = writer_test::random_screen(rng, layout.type, layout.row_bytes, layout.rows);
        const CompressedData data = writer::compress_screen_data(s.rows_data, s.row_bytes);
        const writer::ScreenFileInfo info = writer::read_screen_file(writer::build_screen_file(s));
        EXPECT_EQ(info.rows_data, s.rows_data);
        EXPECT_EQ(info.compressed_size, data.bytes.size());
        EXPECT_EQ(info.literals, data.literals);
        EXPECT_EQ(info.runs, data.runs);
        ASSERT_TRUE(info.code);
        EXPECT_EQ(info.code->offset, writer_test::code_offset(info.data_end()));
        EXPECT_EQ(info.file_size, writer_test::layout_size(info.data_end()));
    }
}

}  // namespace
