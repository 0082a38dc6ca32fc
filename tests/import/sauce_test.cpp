#include "import/sauce.h"

#include "fixtures.h"

namespace {

using fixtures::bytes;
using fixtures::with_sauce;

TEST(Sauce, AbsentMeansTheWholeFileIsContent) {
    const std::vector<u8> text = bytes(std::string(300, 'a'));
    const import::SauceSplit split = import::split_sauce(text);
    EXPECT_FALSE(split.sauce);
    EXPECT_EQ(split.content_end, 300u);
    EXPECT_EQ(import::split_sauce(bytes("SAUCE00")).content_end, 7u);
}

TEST(Sauce, ReadsTheRecordFields) {
    const std::vector<u8> file = with_sauce(bytes("abc"), {.data_type = 5, .file_type = 40, .tinfo1 = 0x1234,
                                                           .tinfo2 = 0x0102, .flags = 0x05, .font_name = "IBM EGA43  "});
    const import::SauceSplit split = import::split_sauce(file);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.sauce->data_type, 5);
    EXPECT_EQ(split.sauce->file_type, 40);
    EXPECT_EQ(split.sauce->tinfo1, 0x1234);
    EXPECT_EQ(split.sauce->tinfo2, 0x0102);
    EXPECT_TRUE(split.sauce->ice());
    EXPECT_EQ(split.sauce->letter_spacing(), 9);
    EXPECT_EQ(split.sauce->font_name, "IBM EGA43");
    EXPECT_EQ(split.content_end, 4u);  // the end-of-file character stays for the reader
}

TEST(Sauce, CommentBlockIsCutOnlyWhereItsMarkIs) {
    struct Case {
        u8 lines, field;
        std::size_t end;
    };
    for (const Case& c : {Case{2, 0xFF, 4}, Case{1, 2, 4 + 69}, Case{0, 3, 4}, Case{1, 0, 4 + 69}}) {
        const std::vector<u8> file = with_sauce(bytes("abc"), {.comment_lines = c.lines, .comments_field = c.field});
        EXPECT_EQ(import::split_sauce(file).content_end, c.end) << int(c.lines) << " " << int(c.field);
    }
}

}  // namespace

namespace {

TEST(Sauce, ReadsTheTextFieldsAndTheComments) {
    std::vector<u8> file = with_sauce(bytes("abc"), {.comment_lines = 2, .title = "Test card", .author = "vitrine"});
    const std::size_t record = file.size() - 128;
    std::copy_n("Group", 5, file.begin() + static_cast<std::ptrdiff_t>(record + 62));
    std::copy_n("20261220", 8, file.begin() + static_cast<std::ptrdiff_t>(record + 82));
    file[record + 90] = 0x34, file[record + 91] = 0x12;
    std::copy_n("first line", 10, file.begin() + 4 + 5);
    const import::SauceSplit split = import::split_sauce(file);
    ASSERT_TRUE(split.sauce);
    EXPECT_EQ(split.sauce->title, "Test card");
    EXPECT_EQ(split.sauce->author, "vitrine");
    EXPECT_EQ(split.sauce->group, "Group");
    EXPECT_EQ(split.sauce->date, "20261220");
    EXPECT_EQ(split.sauce->file_size, 0x1234u);
    ASSERT_EQ(split.sauce->comments.size(), 2u);
    EXPECT_EQ(split.sauce->comments[0], "first line" + std::string(54, 'c'));
    EXPECT_EQ(split.sauce->comments[1], std::string(64, 'c'));
}

// What a screen file keeps: the comment block and the record, without the
// end-of-file character or the art.
TEST(Sauce, TailAndItsRetypedCopy) {
    const std::vector<u8> file = with_sauce(bytes("abc"), {.data_type = 1, .file_type = 1, .tinfo1 = 80,
                                                           .tinfo2 = 25, .flags = 0x03, .font_name = "IBM VGA",
                                                           .comment_lines = 1, .title = "kept"});
    const std::vector<u8> tail = import::sauce_tail(file);
    ASSERT_EQ(tail.size(), 5u + 64 + 128);
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.begin() + 4));
    EXPECT_TRUE(import::sauce_tail(bytes("no record here")).empty());

    const std::vector<u8> retyped = import::retyped_sauce(tail, import::SAUCE_XBIN, 0, 5000);
    const import::Sauce sauce = *import::split_sauce(retyped).sauce;
    EXPECT_EQ(sauce.title, "kept");
    EXPECT_EQ(sauce.comments.size(), 1u);
    EXPECT_EQ(sauce.data_type, import::SAUCE_XBIN);
    EXPECT_EQ(sauce.file_type, 0);
    EXPECT_EQ(sauce.file_size, 5000u);
    EXPECT_EQ(sauce.tinfo1, 0);
    EXPECT_EQ(sauce.tinfo2, 0);
    EXPECT_EQ(sauce.flags, 0);
    EXPECT_EQ(sauce.font_name, "");
}

}  // namespace
