// Terminal bytes to PC keys.

#include <gtest/gtest.h>

#include "sim/terminal_keys.h"

using sim::Key;

namespace {

TEST(TerminalKeys, PlainBytesAndSequences) {
    sim::TerminalKeys keys;
    auto typed = keys.feed("y\x03\r\x1b[A\x1bOP\x1b[21~\x1b[5~");
    std::vector<Key> expected = {Key{'y', 0}, sim::Key{0x03, 0}, sim::ENTER_KEY, sim::extended_key(0x48),
                                 sim::extended_key(0x3B), sim::extended_key(0x44), sim::extended_key(0x49)};
    EXPECT_EQ(typed, expected);
}

TEST(TerminalKeys, ASequenceSplitOverReadsAndALoneEscape) {
    sim::TerminalKeys keys;
    EXPECT_TRUE(keys.feed("\x1b").empty());
    EXPECT_TRUE(keys.feed("[").empty());
    EXPECT_EQ(keys.feed("B"), std::vector<Key>{sim::extended_key(0x50)});
    EXPECT_TRUE(keys.feed("\x1b").empty());
    EXPECT_EQ(keys.flush_pending(), sim::ESC_KEY);
    EXPECT_EQ(keys.flush_pending(), std::nullopt);
}

}  // namespace
