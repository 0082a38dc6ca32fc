// Files whose rows after the first screen are in row blocks: the layout the
// viewer relies on, in memory and streamed, read back whole, and the
// reader's refusals of blocks that contradict the file.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"
#include "record/extension.h"
#include "test_screens.h"
#include "writer/screen_file.h"
#include "writer/viewer_region.h"

namespace {

using writer_test::word_at;

constexpr std::size_t HEADER = 0x1070;

u32 dword_at(const std::vector<u8>& f, std::size_t at) { return word_at(f, at) | u32{word_at(f, at + 2)} << 16; }

// 80-column rows that an LZ code shortens, each row its own.
writer::StoredScreen tall(u16 display, u16 piece, unsigned seed = 1) {
    std::mt19937 rng(seed);
    std::vector<u8> cells;
    std::uniform_int_distribution<int> glyph(0xB0, 0xDF), colour(1, 15), kind(0, 3);
    for (std::size_t i = 0; i < 80u * piece; ++i) {
        const bool blank = kind(rng) != 0;
        cells.insert(cells.end(), {static_cast<u8>(blank ? ' ' : glyph(rng)), static_cast<u8>(blank ? 7 : colour(rng))});
    }
    writer::StoredScreen s = writer::text_screen(80, piece, cells);
    s.rows = display;
    s.extension = writer::Extension{false, piece, true};
    return s;
}

std::string refusal(const std::vector<u8>& file) {
    try {
        reader::read_runnable_screen_file(file);
    } catch (const reader::ScreenFileError& e) {
        return e.what();
    }
    return "accepted";
}

std::size_t loaded_end(const std::vector<u8>& f) { return word_at(f, 4) * 512u - 1; }

TEST(RowBlockFile, InMemoryTheBlocksFollowTheModuleInsideTheLoadImage) {
    const writer::StoredScreen s = tall(25, 52);
    const std::vector<u8> f = writer::build_screen_file(s);
    EXPECT_EQ(f[HEADER + 0x36], viewer::EXT_BLOCKS);
    const reader::ScreenFileInfo info = reader::read_runnable_screen_file(f);
    ASSERT_TRUE(info.row_blocks);
    EXPECT_FALSE(info.row_blocks->streamed);
    EXPECT_EQ(info.row_blocks->blocks(), 2u);  // 27 rows: 25 and 2
    EXPECT_EQ(info.rows_data, s.rows_data);
    EXPECT_EQ(info.row_blocks->offsets[0], info.data_offset);
    EXPECT_EQ(info.row_blocks->offsets[1], info.code->offset + writer::viewer_module().size());
    EXPECT_LE(info.row_blocks->end(), loaded_end(f));
    // The cache behind the screen and its scratch row, the kept first screen
    // behind the cache, the buffer behind it.
    EXPECT_EQ(word_at(f, HEADER + 0x43), 26 * 160);
    EXPECT_EQ(word_at(f, HEADER + 0x47), 26 * 160 + 4000);
    EXPECT_EQ(word_at(f, HEADER + 0x45), 26 * 160 + 8000);
    for (std::size_t k = 1; k <= 2; ++k) {
        const std::size_t at = info.row_blocks->offsets[k];
        EXPECT_EQ(dword_at(f, at), info.row_blocks->stamp);
        EXPECT_EQ((info.row_blocks->offsets[k + 1] - at) % 2, 0u);
    }
}

// Blocks that would take the load image past its limit stay in the file
// behind a load image that ends with the module; a kept SAUCE record follows
// the last block.
TEST(RowBlockFile, StreamedTheLoadImageEndsWithTheModule) {
    writer::StoredScreen s = tall(25, 1000);
    s.sauce.assign(128, 0);
    std::copy_n("SAUCE00", 7, s.sauce.begin());
    const std::vector<u8> f = writer::build_screen_file(s);
    EXPECT_EQ(f[HEADER + 0x36], viewer::EXT_BLOCKS | viewer::EXT_STREAMED);
    const reader::ScreenFileInfo info = reader::read_runnable_screen_file(f);
    ASSERT_TRUE(info.row_blocks);
    EXPECT_TRUE(info.row_blocks->streamed);
    EXPECT_EQ(info.rows_data, s.rows_data);
    const std::size_t module_end = info.row_blocks->offsets[1];
    EXPECT_GE(loaded_end(f), module_end - 1);
    EXPECT_LT(loaded_end(f), module_end + 512);
    EXPECT_GT(info.row_blocks->end(), writer::MAX_IMAGE_WITH_BLOCKS);
    EXPECT_EQ(f.size(), info.row_blocks->end() + 1 + 128);
    EXPECT_EQ(info.sauce, s.sauce);
}

// A piece whose file with a row index would pass 480 KB is made with
// blocks, whatever it asked for.
TEST(RowBlockFile, APieceBeyondTheRowIndexLimitGetsBlocks) {
    std::mt19937 rng(2);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<u8> cells(3000 * 160);
    for (u8& b : cells) b = static_cast<u8>(byte(rng));
    writer::StoredScreen s = writer::text_screen(80, 3000, cells);
    s.rows = 25;
    s.extension = writer::Extension{false, 3000, false};
    const std::vector<u8> f = writer::build_screen_file(s);
    const reader::ScreenFileInfo info = reader::read_runnable_screen_file(f);
    ASSERT_TRUE(info.row_blocks);
    EXPECT_TRUE(info.row_blocks->streamed);
    EXPECT_EQ(info.rows_data, s.rows_data);
    EXPECT_LT(loaded_end(f), 16 * 1024u);
}

TEST(RowBlockFile, ABlockThatDoesNotFitTheBufferIsRefused) {
    // 100 rows of a 4-line font: screen and cache leave 4,704 bytes, and 100
    // rows of cells that never repeat take more.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<u8> cells(200 * 160);
    for (u8& b : cells) b = static_cast<u8>(byte(rng));
    writer::StoredScreen s = writer::text_screen(80, 200, cells);
    s.rows = 100;
    s.extension = writer::Extension{false, 200, true};
    try {
        writer::build_screen_file(s);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("a row block of ")) << e.what();
        EXPECT_TRUE(std::string(e.what()).ends_with(
            " bytes does not fit the 4704 bytes of the viewer's work area left beside the screen and its block cache"))
            << e.what();
    }
}

// 66 rows of cells that never repeat: a block fits the buffer beside the
// screen and the cache, not beside a kept first screen as well.
TEST(RowBlockFile, AFirstScreenThatDoesNotFitIsNotKept) {
    std::mt19937 rng(4);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<u8> cells(132 * 160);
    for (u8& b : cells) b = static_cast<u8>(byte(rng));
    writer::StoredScreen s = writer::text_screen(80, 132, cells);
    s.rows = 66;
    s.extension = writer::Extension{false, 132, true};
    const std::vector<u8> f = writer::build_screen_file(s);
    EXPECT_EQ(word_at(f, HEADER + 0x43), 67 * 160);
    EXPECT_EQ(word_at(f, HEADER + 0x47), 0);
    EXPECT_EQ(word_at(f, HEADER + 0x45), 67 * 160 + 66 * 160);
    EXPECT_EQ(reader::read_screen_file(f).rows_data, s.rows_data);
}

TEST(RowBlockFile, ReaderRefusesContradictions) {
    const std::vector<u8> good = writer::build_screen_file(tall(25, 52));
    const reader::ScreenFileInfo info = reader::read_screen_file(good);
    const std::size_t index = 0xB0 + dword_at(good, HEADER + 0x39);
    const std::size_t block2 = info.row_blocks->offsets[2];
    auto changed = [&good](std::size_t at, u8 value) {
        std::vector<u8> f = good;
        f[at] = value;
        return f;
    };
    std::vector<u8> first_screen_not_kept = changed(HEADER + 0x47, 0);
    first_screen_not_kept[HEADER + 0x48] = 0;
    // Another stamp, in the header and at the head of every block.
    std::vector<u8> restamped = good;
    for (std::size_t at : {HEADER + 0x3F, std::size_t{info.row_blocks->offsets[1]}, block2}) restamped[at] ^= 1;
    std::vector<u8> cut_pages = good;
    cut_pages[4] = static_cast<u8>((info.row_blocks->end() - 1) / 512);
    std::vector<u8> graphics = changed(HEADER + 0x0A, 0x11);
    std::vector<u8> no_rows_beyond = changed(HEADER + 0x37, 25);
    std::fill_n(no_rows_beyond.begin() + HEADER + 0x39, 4, 0);
    // Block 1 from inside the first screen, at a length of the same parity.
    std::vector<u8> over_first_screen = good;
    const u32 block1 = info.row_blocks->offsets[1];
    const u32 inside = static_cast<u32>(info.data_offset + (block1 - info.data_offset) % 2);
    for (int i = 0; i < 4; ++i) over_first_screen[index + 4 + i] = static_cast<u8>(inside >> (8 * i));
    const struct {
        std::vector<u8> file;
        std::string error;
    } cases[] = {
        {changed(HEADER + 0x43, 0), "its block cache at 1000h and buffer at 2F80h are not where its screen puts them "
                                    "(1040h, 2F80h)"},
        {first_screen_not_kept, "its block cache at 1040h and buffer at 2F80h are not where its screen puts them "
                                    "(1040h, 1FE0h)"},
        {changed(HEADER + 0x47, 0xE2), "its first screen is kept at 1FE2h, where its screen puts it at 1FE0h"},
        {changed(HEADER + 0x3F, good[HEADER + 0x3F] ^ 1), "its row block 1 does not begin with the file's stamp"},
        {changed(index, good[index] + 1), "its block index puts the first screen at "},
        {changed(index + 8, good[index + 8] + 1), "its block index gives block 1 "},
        {changed(block2 + 4, 0xFF), "its row block 2 does not decode: "},
        {restamped, "its stamp is not the one that its block index and blocks give"},
        {changed(index + 12, good[index + 12] ^ 1), "its block index gives block 2 "},
        {std::vector<u8>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(index + 8)),
         "its block index runs past the end of the file"},
        {cut_pages, "the viewer cannot run it safely: its MZ page count "},
        {graphics, "it has row blocks, which only text has"},
        {no_rows_beyond, "it has row blocks but no rows beyond its first screen"},
        {over_first_screen, "its row blocks lie outside the file or over its first screen"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.file).substr(0, c.error.size()), c.error) << c.error;
    EXPECT_TRUE(refusal(cut_pages).ends_with(fmt::format(", short of the row blocks' end at {:X}h", info.row_blocks->end())))
        << refusal(cut_pages);
}

}  // namespace
