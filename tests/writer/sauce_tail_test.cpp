// The art's SAUCE record kept past the load image of a screen file.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "test_screens.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"

namespace {

// A comment block of `lines` lines and a record that counts them.
std::vector<u8> sauce_tail(u8 lines) {
    const std::size_t comments = lines ? 5 + 64u * lines : 0;
    std::vector<u8> tail(comments + 128, ' ');
    if (lines) {
        std::copy_n("COMNT", 5, tail.begin());
        std::fill_n(tail.begin() + 5, 64u * lines, 'c');
    }
    std::copy_n("SAUCE00", 7, tail.begin() + static_cast<std::ptrdiff_t>(comments));
    tail[comments + 104] = lines;
    return tail;
}

TEST(SauceTail, FollowsTheLastPageBehindTheEndOfFileByte) {
    writer::StoredScreen screen = writer_test::text_screen_compressing_to(200);
    const std::vector<u8> plain = writer::build_screen_file(screen);
    for (const u8 lines : {u8{0}, u8{3}}) {
        screen.sauce = sauce_tail(lines);
        const std::vector<u8> file = writer::build_screen_file(screen);
        const std::size_t pages = writer::page_count(plain.size());
        ASSERT_EQ(file.size(), pages * 512 + 1 + screen.sauce.size());
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), file.begin()));
        EXPECT_TRUE(std::all_of(file.begin() + static_cast<std::ptrdiff_t>(plain.size()),
                                file.begin() + static_cast<std::ptrdiff_t>(pages * 512), [](u8 b) { return b == 0; }));
        EXPECT_EQ(file[pages * 512], 0x1A);

        const reader::ScreenFileInfo info = reader::read_screen_file(file);
        EXPECT_EQ(info.mz_pages, pages);
        EXPECT_EQ(info.image_pages, pages);
        EXPECT_EQ(info.sauce, screen.sauce);
        ASSERT_TRUE(info.code);
        EXPECT_EQ(info.code->kind, reader::ViewerKind::i8086);
        EXPECT_EQ(info.data_end(), plain.size());
        // Written again (restub), the file is the same.
        EXPECT_EQ(writer::build_screen_file(reader::stored_screen(info)), file);
    }
}

TEST(SauceTail, BytesPastThePagesThatAreNoRecordAreNotKept) {
    writer::StoredScreen screen = writer_test::text_screen_compressing_to(200);
    screen.sauce = sauce_tail(2);
    const std::vector<u8> file = writer::build_screen_file(screen);
    const std::size_t eof = file.size() - screen.sauce.size() - 1;
    std::vector<u8> no_eof = file, wrong_count = file, cut = file;
    no_eof[eof] = 0;
    wrong_count[file.size() - 128 + 104] = 1;
    cut.pop_back();
    for (const std::vector<u8>& f : {no_eof, wrong_count, cut}) EXPECT_TRUE(reader::read_screen_file(f).sauce.empty());
}

}  // namespace
