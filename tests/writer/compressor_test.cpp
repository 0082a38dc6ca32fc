// The row coding: the fewest bytes the code allows, checked against a
// dynamic-programming optimum, rows coded on their own, and round trips
// through the reader's decoder.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

#include "files/whole_file.h"
#include "import/to_screen.h"
#include "test_screens.h"
#include "writer/compressor.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace {

using writer::CompressedData;

CompressedData compress(const std::vector<u8>& row) {
    CompressedData out;
    writer::compress_row(row, out);
    return out;
}

// The fewest code bytes for a row, over every split into literals (00h-C0h)
// and runs of 1 to 63.
std::size_t optimum(const std::vector<u8>& row) {
    std::vector<std::size_t> best(row.size() + 1, std::numeric_limits<std::size_t>::max());
    best[0] = 0;
    for (std::size_t end = 1; end <= row.size(); ++end) {
        if (row[end - 1] <= 0xC0) best[end] = best[end - 1] + 1;
        for (std::size_t n = 1; n <= 63 && n <= end && row[end - n] == row[end - 1]; ++n)
            best[end] = std::min(best[end], best[end - n] + 2);
    }
    return best[row.size()];
}

std::size_t screen_optimum(const writer::StoredScreen& s) {
    const std::size_t length = s.screen_type == viewer::SCREEN_TEXT ? 2u * s.row_bytes : s.row_bytes;
    std::size_t total = 0;
    for (std::size_t start = 0; start < s.rows_data.size(); start += length)
        total += optimum(std::vector<u8>(s.rows_data.begin() + start, s.rows_data.begin() + start + length));
    return total;
}

// Splits code bytes at row ends; fails when a code carries past one.
std::vector<std::vector<u8>> decode_rows(const std::vector<u8>& codes, std::size_t row_length) {
    std::vector<std::vector<u8>> rows;
    std::size_t p = 0;
    while (p < codes.size()) {
        std::vector<u8> row;
        while (row.size() < row_length) {
            const u8 code = codes.at(p++);
            if (code <= 0xC0) {
                row.push_back(code);
                continue;
            }
            const u8 value = codes.at(p++);
            const std::size_t count = code & 0x3F;
            EXPECT_TRUE(count > 1 || value > 0xC0) << "a single byte up to C0h goes as a literal";
            EXPECT_LE(row.size() + count, row_length) << "a run crosses the end of a row";
            row.insert(row.end(), count, value);
        }
        rows.push_back(row);
    }
    return rows;
}

// Rows of the kinds that screens are made of.
std::vector<std::vector<u8>> structured_rows() {
    std::vector<std::vector<u8>> rows;
    for (std::size_t cells : {40, 80, 131, 132, 255}) {
        rows.push_back(std::vector<u8>(2 * cells, 200));  // blank in one value of the run codes
        std::vector<u8> blank(2 * cells, 0x20);
        std::fill(blank.begin() + cells, blank.end(), 0x07);
        rows.push_back(blank);
        std::vector<u8> lone = blank;
        lone[cells / 2] = 0xC0;
        lone[cells + 1] = 0xC0;
        rows.push_back(lone);
        std::vector<u8> across(2 * cells, 0x20);  // the characters' last stretch goes on in the attributes
        std::fill(across.begin() + cells + cells / 2, across.end(), 0x1F);
        rows.push_back(across);
    }
    rows.push_back(std::vector<u8>(80, 0xC0));   // a CGA scan line
    rows.push_back(std::vector<u8>(90, 0xFF));   // a Hercules scan line
    rows.push_back(std::vector<u8>(127, 0xC1));  // two full runs and one of one
    return rows;
}

TEST(Compressor, CodeExamples) {
    const struct {
        std::vector<u8> part, codes;
    } cases[] = {
        {{0x41}, {0x41}},
        {{0xC0}, {0xC0}},
        {{0xC1}, {0xC1, 0xC1}},
        {{0xC0, 0xC0, 0xC0}, {0xC3, 0xC0}},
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

TEST(Compressor, MatchesTheOptimumOnRandomRows) {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> length(1, 510), stretch(1, 130), pick(0, 4);
    const u8 alphabet[] = {0x20, 0xBF, 0xC0, 0xC1, 0xDB};
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<u8> row;
        const std::size_t size = static_cast<std::size_t>(length(rng));
        while (row.size() < size) {
            const u8 value = alphabet[pick(rng)];
            const std::size_t n = std::min(size - row.size(), static_cast<std::size_t>(stretch(rng)));
            row.insert(row.end(), n, value);
        }
        ASSERT_EQ(compress(row).bytes.size(), optimum(row)) << "trial " << trial;
    }
}

TEST(Compressor, MatchesTheOptimumOnStructuredRows) {
    for (const std::vector<u8>& row : structured_rows()) {
        const CompressedData out = compress(row);
        EXPECT_EQ(out.bytes.size(), optimum(row)) << row.size() << " bytes of " << int(row[0]);
        EXPECT_EQ(decode_rows(out.bytes, row.size()).at(0), row);
    }
}

TEST(Compressor, RunsGoOnFromTheCharactersIntoTheAttributes) {
    // A blank row of one value is one stretch: 63 + 63 + 34 bytes.
    const writer::StoredScreen s = writer::text_screen(80, 2, std::vector<u8>(320, 200));
    const std::vector<u8> expected = {0xFF, 200, 0xFF, 200, 0xE2, 200, 0xFF, 200, 0xFF, 200, 0xE2, 200};
    EXPECT_EQ(writer::compress_screen_data(s).bytes, expected);
    EXPECT_EQ(writer::compress_screen_data(writer::text_screen(80, 25, std::vector<u8>(4000, 200))).bytes.size(), 150u);
}

TEST(Compressor, NeverCrossesARowOnRandomScreens) {
    std::mt19937 rng(2);
    for (u16 row_bytes : std::initializer_list<u16>{1, 2, 40, 63, 64, 80, 131, 255}) {
        for (u8 type : std::initializer_list<u8>{viewer::SCREEN_TEXT, viewer::SCREEN_CGA}) {
            const writer::StoredScreen s = writer_test::random_screen(rng, type, row_bytes, 30);
            const std::size_t length = type == viewer::SCREEN_TEXT ? 2u * row_bytes : row_bytes;
            std::vector<u8> joined;
            for (const auto& row : decode_rows(writer::compress_screen_data(s).bytes, length))
                joined.insert(joined.end(), row.begin(), row.end());
            EXPECT_EQ(joined, s.rows_data) << "rows of " << row_bytes;
        }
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
        const CompressedData data = writer::compress_screen_data(s);
        EXPECT_EQ(data.bytes.size(), screen_optimum(s));
        const reader::ScreenFileInfo info = reader::read_screen_file(writer::build_screen_file(s));
        EXPECT_EQ(info.rows_data, s.rows_data);
        EXPECT_EQ(info.compressed_size, data.bytes.size());
        EXPECT_EQ(info.literals, data.literals);
        EXPECT_EQ(info.runs, data.runs);
        ASSERT_TRUE(info.code);
        EXPECT_EQ(info.code->kind, reader::ViewerKind::i8086);
        EXPECT_EQ(info.file_size, writer_test::layout_size(info.data_end()));
    }
}

TEST(Compressor, TheBundledExamplesTakeTheFewestBytes) {
    const struct {
        const char* file;
        std::optional<import::SourceType> type;
    } examples[] = {{"welcome.raw", import::SourceType::raw}, {"colours.ans", {}}, {"form.bin", {}},
                    {"tall50.ans", {}},  {"wide132.bin", {}},  {"cga.png", {}},  {"hercules.png", {}}};
    for (const auto& example : examples) {
        const std::string path = std::string(VITRINE_SOURCE_DIR) + "/examples/" + example.file;
        const writer::StoredScreen s = import::screen_of_art(example.file, files::read_file(path), {.type = example.type});
        EXPECT_EQ(writer::compress_screen_data(s).bytes.size(), screen_optimum(s)) << example.file;
    }
}

}  // namespace
