// vitrine's own files: the extension fields, the row index behind the data,
// data past 64 KB, and the reader's refusals of fields that contradict
// each other or the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos86/viewer86.h"
#include "record/extension.h"
#include "test_screens.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace {

using writer_test::put_word;
using writer_test::word_at;

constexpr std::size_t HEADER = 0x1070;

writer::StoredScreen tall(u16 display, u16 piece, u8 first_byte = 'a') {
    std::vector<u8> cells;
    for (std::size_t i = 0; i < 80u * piece; ++i) cells.insert(cells.end(), {static_cast<u8>(first_byte + i % 7), 0x1E});
    writer::StoredScreen s = writer::text_screen(80, piece, cells);
    s.rows = display;
    s.extension = writer::Extension{false, piece};
    return s;
}

u32 dword_at(const std::vector<u8>& f, std::size_t at) { return word_at(f, at) | u32{word_at(f, at + 2)} << 16; }

std::string refusal(const std::vector<u8>& file) {
    try {
        reader::read_screen_file(file);
    } catch (const reader::ScreenFileError& e) {
        return e.what();
    }
    return "accepted";
}

std::string build_refusal(const writer::StoredScreen& s) {
    try {
        writer::build_screen_file(s);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "accepted";
}

TEST(ExtendedFile, HeaderFieldsAndTheRowIndexBehindTheData) {
    writer::StoredScreen s = tall(25, 100);
    s.extension->ice = true;
    const std::vector<u8> f = writer::build_screen_file(s);
    EXPECT_EQ(f[HEADER + 0x33], 'V');
    EXPECT_EQ(f[HEADER + 0x34], 'X');
    EXPECT_EQ(f[HEADER + 0x35], 1);
    EXPECT_EQ(f[HEADER + 0x36], 0x01);
    EXPECT_EQ(word_at(f, HEADER + 0x1F), 25);
    EXPECT_EQ(word_at(f, HEADER + 0x37), 100);
    for (std::size_t i = 0x3F; i < 0x80; ++i) EXPECT_EQ(f[HEADER + i], 0) << i;

    const reader::ScreenFileInfo info = reader::read_screen_file(f);
    const std::size_t index = 0xB0 + dword_at(f, HEADER + 0x39);
    EXPECT_EQ(index % 16, 0u);
    EXPECT_GE(index, info.data_end());
    EXPECT_LT(index, info.data_end() + 16);
    EXPECT_EQ(0xB0 + dword_at(f, index), info.data_offset);
    // The viewer's module for tall pieces and iCE follows the index.
    ASSERT_TRUE(info.code);
    const std::size_t module = (index + 4 * 100 + 15) / 16 * 16;
    EXPECT_EQ(info.code->offset, module);
    EXPECT_EQ(word_at(f, HEADER + 0x3D), (module - 0xB0) / 16);
    EXPECT_EQ(info.code->size, viewer86::viewer86_module().size());
    EXPECT_EQ(f.size(), module + viewer86::viewer86_module().size());
    EXPECT_EQ(info.rows_data, s.rows_data);
    EXPECT_EQ(info.stored_rows(), 100);
    ASSERT_TRUE(info.extension);
    EXPECT_TRUE(info.extension->ice);
    EXPECT_EQ(reader::stored_screen(info).rows_data, s.rows_data);
}

TEST(ExtendedFile, OnePieceOfOneScreenHasNoIndex) {
    writer::StoredScreen s = tall(25, 25);
    const std::vector<u8> f = writer::build_screen_file(s);
    EXPECT_EQ(word_at(f, HEADER + 0x37), 25);
    EXPECT_EQ(dword_at(f, HEADER + 0x39), 0u);
    EXPECT_EQ(reader::read_screen_file(f).index_offset, 0u);
}

// Data of bytes from C1h up takes two bytes of code a byte: 420 rows of 160
// bytes pass 64 KB, which only an extended file may do.
TEST(ExtendedFile, DataPasses64KbOnlyWithTheExtension) {
    writer::StoredScreen s = tall(25, 420, 0xC1);
    for (std::size_t i = 0; i < s.rows_data.size(); ++i) s.rows_data[i] = static_cast<u8>(0xC1 + i % 3);
    const reader::ScreenFileInfo info = reader::read_screen_file(writer::build_screen_file(s));
    EXPECT_GT(info.data_end(), 0xB0 + 0x10000u);
    EXPECT_EQ(info.rows_data, s.rows_data);

    writer::StoredScreen plain = s;  // 200 rows fit the work area; their data does not fit 64 KB
    plain.extension.reset();
    plain.rows = 200;
    plain.rows_data.resize(200 * 160);
    EXPECT_EQ(build_refusal(plain), "screen data would end at byte 68336; the viewer reads at most 65712");
}

TEST(ExtendedFile, WriterRefusals) {
    writer::StoredScreen shorter = tall(25, 25);
    shorter.extension->piece_rows = 20;
    EXPECT_EQ(build_refusal(shorter), "a piece of 20 rows is shorter than its display of 25");

}

TEST(ExtendedFile, ReaderRefusesContradictions) {
    const std::vector<u8> good = writer::build_screen_file(tall(25, 100));
    const std::size_t index = 0xB0 + dword_at(good, HEADER + 0x39);
    auto changed = [&good](std::size_t at, u8 value) {
        std::vector<u8> f = good;
        f[at] = value;
        return f;
    };
    std::vector<u8> without_index = good;
    std::fill_n(without_index.begin() + HEADER + 0x39, 4, 0);
    const struct {
        std::vector<u8> file;
        std::string error;
    } cases[] = {
        {changed(HEADER + 0x35, 2), "its extension is version 2; this build reads version 1"},
        {changed(HEADER + 0x36, 0x82), "its extension flags 82h name abilities this build does not have"},
        {changed(HEADER + 0x36, 0x11), "its extension flags 11h name abilities this build does not have"},
        {changed(HEADER + 0x36, 0x04), "it streams row blocks it does not have"},
        {changed(HEADER + 0x37, 24), "its piece of 24 rows is shorter than its display of 25"},
        {changed(HEADER + 0x37, 25), "its row index does not match its piece: one goes with a piece taller than its display"},
        {without_index, "its row index does not match its piece: one goes with a piece taller than its display"},
        {changed(index + 4 * 7, 0xFF), "its row index puts row 7 at "},
        {std::vector<u8>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(index + 8)),
         "its row index runs past the end of the file"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.file).substr(0, c.error.size()), c.error);
}

TEST(ExtendedFile, PlainFilesKeepTheirHeaderBytesZero) {
    const std::vector<u8> f = writer::build_screen_file(writer::text_screen(80, 25, std::vector<u8>(4000, 0x20)));
    for (std::size_t i = 0x33; i < 0x80; ++i) EXPECT_EQ(f[HEADER + i], 0) << i;
    EXPECT_FALSE(reader::read_screen_file(f).extension);
}

}  // namespace
