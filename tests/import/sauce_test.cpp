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
