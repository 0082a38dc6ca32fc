// Our deflate encoder: every stream is inflated by zlib and must give back
// the bytes, whatever the data and the shape it is told.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>

#include "render/png/adler32.h"
#include "render/png/huffman_code.h"
#include "render/png/zlib_stream.h"

namespace {

using render::png::PictureShape;

std::vector<u8> inflated(const std::vector<u8>& stream, std::size_t size) {
    std::vector<u8> out(size + 1);
    uLongf length = out.size();
    EXPECT_EQ(uncompress(out.data(), &length, stream.data(), stream.size()), Z_OK);
    out.resize(length);
    return out;
}

std::vector<u8> random_bytes(std::size_t n, unsigned seed, unsigned values = 256) {
    std::mt19937 numbers(seed);
    std::vector<u8> bytes(n);
    for (u8& b : bytes) b = static_cast<u8>(numbers() % values);
    return bytes;
}

// Scan lines of a made-up text picture: rows of `line` bytes (a filter byte
// first) where cells of `cell` bytes repeat a few patterns, `cell_lines`
// lines a text row.
std::vector<u8> cell_picture(std::size_t line, unsigned lines, std::size_t cell, unsigned cell_lines, unsigned seed) {
    std::mt19937 numbers(seed);
    std::vector<u8> bytes(line * lines);
    const std::vector<u8> patterns = random_bytes(cell * cell_lines * 8, seed + 1, 16);
    for (unsigned y = 0; y < lines; ++y) {
        u8* row = &bytes[y * line];
        row[0] = 0;
        unsigned pattern = 0;
        for (std::size_t x = 1; x < line; ++x) {
            if ((x - 1) % cell == 0 && (y % cell_lines == 0 || x == 1)) pattern = numbers() % 8;
            row[x] = patterns[(pattern * cell_lines + y % cell_lines) * cell + (x - 1) % cell];
        }
    }
    return bytes;
}

struct Case {
    const char* what;
    std::vector<u8> data;
    PictureShape shape;
};

TEST(Deflate, ZlibInflatesEveryStreamToItsData) {
    std::vector<u8> long_runs(300000, 7);
    for (std::size_t i = 0; i < long_runs.size(); i += 1000) long_runs[i] = static_cast<u8>(i / 1000);
    std::vector<u8> far_repeat = random_bytes(40000, 3);
    std::copy(far_repeat.begin(), far_repeat.begin() + 500, far_repeat.begin() + 32768);  // exactly the window back
    const Case cases[] = {
        {"empty", {}, {}},
        {"one byte", {42}, {}},
        {"two bytes", {1, 2}, {}},
        {"noise, stored", random_bytes(100000, 1), {361, 16, 9}},
        {"few values", random_bytes(70000, 2, 3), {}},
        {"runs longer than a match, past 64 KiB", long_runs, {}},
        {"a repeat at the window's far end", far_repeat, {}},
        {"text of 9-dot cells, 4 bits", cell_picture(361, 400, 9, 16, 4), {361, 16, 9}},
        {"text of 8-dot cells, 8 bits", cell_picture(641, 350, 8, 14, 5), {641, 14, 8}},
        {"a tall picture", cell_picture(361, 6400, 9, 16, 6), {361, 16, 9}},
        {"lines wider than the window", cell_picture(36865, 3, 18, 16, 7), {36865, 16, 18}},
        {"a shape that does not fit the data", cell_picture(100, 50, 5, 3, 8), {33, 7, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<u8> stream = render::png::zlib_stream(c.data, c.shape);
        EXPECT_EQ(inflated(stream, c.data.size()), c.data) << c.what;
    }
}

TEST(Deflate, TextCompressesWellAndNoiseBarelyGrows) {
    const std::vector<u8> text = cell_picture(361, 400, 9, 16, 9);
    EXPECT_LT(render::png::zlib_stream(text, {361, 16, 9}).size(), text.size() / 10);
    const std::vector<u8> noise = random_bytes(100000, 10);
    EXPECT_LT(render::png::zlib_stream(noise, {}).size(), noise.size() + 64);
}

TEST(Adler32, AgreesWithZlibAtEveryLengthAroundItsSteps) {
    const std::vector<u8> bytes = random_bytes(3 * 5552 + 40, 11);
    const std::vector<u8> all_ones(100000, 0xFF);
    for (const std::vector<u8>* data : {&bytes, &all_ones})
        for (std::size_t n : {0, 1, 15, 16, 17, 5551, 5552, 5553, 5552 * 2 + 16, 5552 * 3 + 40})
            EXPECT_EQ(render::png::adler32_of(std::span(*data).first(n)),
                      adler32_z(adler32(0, nullptr, 0), data->data(), n))
                << n;
    EXPECT_EQ(render::png::adler32_of(all_ones), adler32_z(adler32(0, nullptr, 0), all_ones.data(), all_ones.size()));
}

// Kraft's sum of a complete code is exactly 1.
double kraft(const std::vector<u8>& lengths) {
    double sum = 0;
    for (u8 l : lengths)
        if (l) sum += std::ldexp(1.0, -int(l));
    return sum;
}

TEST(HuffmanCode, LengthsKeepToTheLimitAndMakeACompleteCode) {
    std::vector<u32> fibonacci(40);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i) fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    std::vector<u32> flat(286, 5), one_used(30, 0), none_used(19, 0);
    one_used[7] = 12;
    struct LengthCase {
        const char* what;
        std::vector<u32> counts;
        unsigned limit;
    };
    const LengthCase cases[] = {{"counts that want 39 bits", fibonacci, 15},
                                {"the code length code", fibonacci, 7},
                                {"equal counts", flat, 15},
                                {"one symbol used", one_used, 15},
                                {"none used", none_used, 7}};
    for (const LengthCase& c : cases) {
        const std::vector<u8> lengths = render::png::code_lengths(c.counts, c.limit);
        EXPECT_DOUBLE_EQ(kraft(lengths), 1.0) << c.what;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], c.limit) << c.what;
            if (c.counts[s]) {
                EXPECT_GT(lengths[s], 0) << c.what << " symbol " << s;
            }
        }
    }
    EXPECT_EQ(render::png::code_lengths(one_used, 15)[7], 1);
}

TEST(HuffmanCode, MoreFrequentSymbolsGetCodesNoLonger) {
    const std::vector<u32> counts = {1, 50, 3, 3, 200, 9, 0, 1};
    const std::vector<u8> lengths = render::png::code_lengths(counts, 15);
    for (std::size_t a = 0; a < counts.size(); ++a)
        for (std::size_t b = 0; b < counts.size(); ++b)
            if (counts[a] > counts[b] && counts[b]) {
                EXPECT_LE(lengths[a], lengths[b]) << a << " " << b;
            }
}

}  // namespace
