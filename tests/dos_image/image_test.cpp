// The DOS viewer image as the writer receives it.

#include <gtest/gtest.h>

#include "platform/dos/dos_image.h"
#include "record/viewer_state.h"

namespace {

constexpr u16 RECORD_END = viewer::STATE_OFFSET + sizeof(viewer::ViewerState);

TEST(DosImage, StubJumpsOverTheRecordItLeavesToTheWriter) {
    auto stub = writer::dos_viewer_stub();
    ASSERT_GT(stub.size(), RECORD_END);
    EXPECT_EQ(stub[0], 0xE9);
    EXPECT_EQ(stub[1] | stub[2] << 8, RECORD_END - 3);
    for (u16 at = viewer::STATE_OFFSET; at < RECORD_END; ++at) ASSERT_EQ(stub[at], 0) << "record byte " << at;
}

TEST(DosImage, CodeParagraphWordIsTheImmediateOfTheStubsAdd) {
    auto stub = writer::dos_viewer_stub();
    constexpr u16 word = writer::DOS_CODE_PARAGRAPHS_WORD;
    ASSERT_GE(stub.size(), word + 2u);
    EXPECT_EQ(stub[word - 2], 0x81);  // add dx, imm16
    EXPECT_EQ(stub[word - 1], 0xC2);
    // As linked, the code would follow the stub on its next paragraph.
    EXPECT_EQ(stub[word] | stub[word + 1] << 8, (stub.size() + 15) / 16);
}

TEST(DosImage, StubEndsBeforeTheScreenHeaderAndTheCodeIsThere) {
    EXPECT_LT(writer::dos_viewer_stub().size(), 0x0FC0u);
    EXPECT_GT(writer::dos_viewer_code().size(), 0u);
}

TEST(DosImage, CodeEndsInAPaddingByteThatDosMayLeaveUnloaded) {
    // 511 bytes in the last page: a file of whole pages loads one byte short.
    auto code = writer::dos_viewer_code();
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code.back(), 0);
}

}  // namespace
