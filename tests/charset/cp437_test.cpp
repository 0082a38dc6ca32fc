#include "charset/cp437.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(Cp437, ControlGlyphsLineDrawingAndTheBlankCell) {
    const std::pair<u8, char32_t> cases[] = {{0x00, U' '},     {0x01, 0x263A}, {0x1F, 0x25BC}, {'A', U'A'},
                                             {0x7F, 0x2302},   {0x80, 0x00C7}, {0xB0, 0x2591}, {0xC4, 0x2500},
                                             {0xDB, 0x2588},   {0xE1, 0x00DF}, {0xFE, 0x25A0}, {0xFF, 0x00A0}};
    for (auto [c, u] : cases) EXPECT_EQ(charset::cp437_unicode(c), u) << int{c};
}

}  // namespace
