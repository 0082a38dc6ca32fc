// The refusal messages, composed byte for byte.

#include <gtest/gtest.h>

#include "exit/messages.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

struct GeometryCase {
    u16 columns;
    u16 rows;
    u8 is_colour;
    u8 stored_mode;
    const char* text;
};

class GeometryMessage : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryMessage, NamesSizeColourAndMode) {
    const GeometryCase& c = GetParam();
    auto machine = loaded_machine(text_screen_file());
    screen_header(*machine).columns = c.columns;
    screen_header(*machine).rows = c.rows;
    screen_header(*machine).is_colour = c.is_colour;
    record(*machine).wanted_mode_copy = c.stored_mode;
    ASSERT_TRUE(run_routine(*machine, [] { viewer::refuse_geometry(); }));
    EXPECT_EQ(machine->dos().console(), std::string("\rSCREEN.EXE: Screen requires ") + c.text);
    EXPECT_EQ(machine->dos().exit_code(), 255);
}

INSTANTIATE_TEST_SUITE_P(Screens, GeometryMessage, ::testing::Values(
    GeometryCase{80, 43, 1, 0x03, "80x43 color resolution (BIOS mode 03h)\r\n"},
    GeometryCase{132, 25, 1, 0x1A, "132x25 color resolution (BIOS mode 1Ah)\r\n"},
    GeometryCase{80, 25, 0, 0x54, "80x25 monochrome resolution (BIOS mode 54h)\r\n"},
    GeometryCase{132, 100, 1, 0xFF, "132x100 color resolution (BIOS mode FFh)\r\n"},
    GeometryCase{0x0150, 0x0119, 1, 0x03, "80x25 color resolution (BIOS mode 03h)\r\n"},
    GeometryCase{0, 25, 1, 0x03, "0x25 color resolution (BIOS mode 03h)\r\n"},
    GeometryCase{9, 7, 2, 0xA0, "9x7 color resolution (BIOS mode A0h)\r\n"}));

struct AdapterCase {
    u16 text;
    const char* console;
};

class AdapterRefusal : public ::testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterRefusal, EndsWithoutALineBreak) {
    auto machine = loaded_machine(text_screen_file());
    u16 text = GetParam().text;
    ASSERT_TRUE(run_routine(*machine, [text] { viewer::refuse_adapter(text); }));
    EXPECT_EQ(machine->dos().console(), GetParam().console);
    EXPECT_EQ(machine->dos().exit_code(), 255);
}

INSTANTIATE_TEST_SUITE_P(Adapters, AdapterRefusal, ::testing::Values(
    AdapterCase{STATE_FIELD(msg_mono_adapter), "\rSCREEN.EXE: Screen requires a Monochrome Graphics Adapter."},
    AdapterCase{STATE_FIELD(msg_colour_adapter), "\rSCREEN.EXE: Screen requires a Color Graphics Adapter."}));

}  // namespace
