// Text from files on its way to a terminal: no byte of it acts as a control.
#include "charset/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Escaped, ControlsAndBytesThatAreNotUtf8AreWrittenOut) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"art.ans", "art.ans"},
        {"\x1b[31mred\x07", "\\x1B[31mred\\x07"},
        {"\x1b]52;c;eA==\x07", "\\x1B]52;c;eA==\\x07"},
        {"line\nnext\r\t\x7f", "line\\x0Anext\\x0D\\x09\\x7F"},
        {"caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x96\x88 \xf0\x9f\x98\x80"},
        {"\xc2\x9b" "31m", "\\xC2\\x9B31m"},  // CSI as a C1 control in UTF-8
        {"\x9b" "31m \xc3 \xe2\x96 \xc0\xaf \xed\xa0\x80", "\\x9B31m \\xC3 \\xE2\\x96 \\xC0\\xAF \\xED\\xA0\\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(charset::escaped(c.text), c.shown) << c.shown;
}

TEST(ConsoleText, ControlsAreShownAsTheirGlyphsButCursorMovesStay) {
    EXPECT_EQ(charset::console_text("A\x1b[2J\x07\r\n\b\tB\x01\xdb"),
              "A\xe2\x86\x90[2J\xe2\x80\xa2\r\n\b\tB\xe2\x98\xba\xe2\x96\x88");
}

}  // namespace
