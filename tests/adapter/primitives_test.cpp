#include <gtest/gtest.h>

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "adapter_machines.h"
#include "support/viewer_runs.h"

namespace {

using namespace adapter_tests;

std::unique_ptr<sim::Machine> captured(MachineSetup setup) {
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    return machine;
}

std::unique_ptr<sim::Machine> captured(const std::string& preset) {
    MachineSetup setup;
    setup.video = sim::video_preset(preset);
    return captured(setup);
}

std::vector<sim::TraceEvent> colour_calls(const sim::Machine& machine) {
    return testing_support::calls(machine, 0x10, 0x0B00);
}

TEST(SetColourSelect, SetsBackgroundThenPalette) {
    auto machine = captured("cga");
    run(*machine, [] { viewer::set_colour_select(0x30); });
    auto calls = colour_calls(*machine);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].in.bx, 0x0010);
    EXPECT_EQ(calls[1].in.bx, 0x0101);
    EXPECT_EQ(machine->video().cga()->colour_select(), 0x30);
    EXPECT_EQ(bios_byte(*machine, 0x66), 0x30);
}

TEST(SetColourSelect, SkippedOnTheMonochromePort) {
    for (const char* preset : {"mda", "hercules", "ega-mono", "vga-mono"}) {
        auto machine = captured(preset);
        run(*machine, [] { viewer::set_colour_select(viewer::state().entry_colour_select); });
        EXPECT_TRUE(colour_calls(*machine).empty()) << preset;
    }
}

TEST(SetColourSelect, SkippedWhileTheScreenModeIs6) {
    MachineSetup setup;
    setup.video = sim::video_preset("cga");
    setup.screen_mode = 6;
    auto machine = captured(setup);
    run(*machine, [] { viewer::set_colour_select(0x3F); });
    EXPECT_TRUE(colour_calls(*machine).empty());
}

TEST(VideoOffOn, CgaUsesTheModeControlRegister) {
    auto machine = captured("cga");
    u8 entry = record(*machine).mode_control;
    run(*machine, [] { viewer::video_off(); });
    EXPECT_FALSE(machine->video().picture_visible());
    EXPECT_EQ(record(*machine).mode_control, entry & 0xF7);
    EXPECT_EQ(bios_byte(*machine, 0x65), entry & 0xF7);
    EXPECT_EQ(machine->video().cga()->mode_control(), entry & 0xF7);
    run(*machine, [] { viewer::video_on(); });
    EXPECT_TRUE(machine->video().picture_visible());
    EXPECT_EQ(record(*machine).mode_control, entry | 0x08);
    EXPECT_EQ(bios_byte(*machine, 0x65), entry | 0x08);
}

TEST(VideoOffOn, HerculesUsesPort03B8) {
    auto machine = captured("hercules");
    run(*machine, [] { viewer::video_off(); });
    EXPECT_FALSE(machine->video().picture_visible());
    EXPECT_EQ(machine->video().mono()->mode_control(), 0x21);
    run(*machine, [] { viewer::video_on(); });
    EXPECT_TRUE(machine->video().picture_visible());
}

TEST(VideoOffOn, VgaUsesTheAttributeControllerAndLeavesModeControl) {
    for (const char* preset : {"ega", "vga"}) {
        auto machine = captured(preset);
        u8 entry = record(*machine).mode_control;
        run(*machine, [] {
            viewer::video_off();
            viewer::video_off();
        });
        EXPECT_FALSE(machine->video().picture_visible()) << preset;
        run(*machine, [] { viewer::video_on(); });
        EXPECT_TRUE(machine->video().picture_visible()) << preset;
        EXPECT_EQ(record(*machine).mode_control, entry);
        EXPECT_EQ(bios_byte(*machine, 0x65), entry);
        std::vector<u8> attribute_writes;
        for (const auto& e : machine->trace().events())
            if (e.kind == sim::TraceEvent::Kind::port_write && e.port == 0x3C0) attribute_writes.push_back(e.value);
        EXPECT_EQ(attribute_writes, (std::vector<u8>{0x00, 0x00, 0x20})) << preset;
    }
}

struct ClearCase {
    const char* preset;
    u8 rows, columns;
    u16 corner;
};

class ClearScreen : public testing::TestWithParam<ClearCase> {};

TEST_P(ClearScreen, BlanksToTheBottomRightCorner) {
    MachineSetup setup;
    setup.video = sim::video_preset(GetParam().preset);
    setup.video.entry.rows = GetParam().rows;
    setup.video.entry.columns = GetParam().columns;
    auto machine = captured(setup);
    u32 last_cell = 0xB8000 + (GetParam().rows * GetParam().columns - 1) * 2;
    machine->write8(last_cell, 'X');
    run(*machine, [] { viewer::clear_screen(); });
    auto calls = testing_support::calls(*machine, 0x10, 0x0600);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].in.bx, 0x0700);
    EXPECT_EQ(calls[0].in.cx, 0x0000);
    EXPECT_EQ(calls[0].in.dx, GetParam().corner);
    EXPECT_EQ(machine->read8(last_cell), ' ');
    EXPECT_EQ(machine->read8(last_cell + 1), 0x07);
}

INSTANTIATE_TEST_SUITE_P(Geometries, ClearScreen,
                         testing::Values(ClearCase{"svga", 25, 132, 0x1883}, ClearCase{"vga", 50, 80, 0x314F},
                                         ClearCase{"cga", 25, 80, 0x184F}));

TEST(CursorToBottom, SecondToLastRowAt43Rows) {
    MachineSetup setup;
    setup.video.entry.rows = 43;
    auto machine = captured(setup);
    run(*machine, [] { viewer::cursor_to_bottom(); });
    EXPECT_EQ(machine->memory().get16(0x450), 0x2900);
    EXPECT_EQ(machine->video().snapshot().cursor.row, 41);
    EXPECT_EQ(machine->video().snapshot().cursor.column, 0);
}

TEST(CursorToRow1, RowOneColumnZero) {
    auto machine = captured("cga");
    run(*machine, [] { viewer::cursor_to_row1(); });
    EXPECT_EQ(machine->memory().get16(0x450), 0x0100);
}

TEST(HideCursor, LeavesTheBiosCursorPosition) {
    for (const char* preset : {"mda", "cga", "vga"}) {
        auto machine = captured(preset);
        video_call(*machine, 0x0200, 0, 0, 0x050A);
        EXPECT_TRUE(machine->video().snapshot().cursor.shown);
        run(*machine, [] { viewer::hide_cursor(); });
        EXPECT_FALSE(machine->video().snapshot().cursor.shown) << preset;
        EXPECT_EQ(video_call(*machine, 0x0300).dx, 0x050A) << preset;
        run(*machine, [] { viewer::cursor_to_bottom(); });
        EXPECT_TRUE(machine->video().snapshot().cursor.shown) << preset;
    }
}

TEST(RestoreCursorShape, GivesBackTheEntryShape) {
    auto machine = captured("cga");
    video_call(*machine, 0x0100, 0, 0x2000);
    run(*machine, [] { viewer::restore_cursor_shape(); });
    EXPECT_EQ(video_call(*machine, 0x0300).cx, 0x0607);
    EXPECT_EQ(machine->video().snapshot().cursor.shape, 0x0607);
}

struct DelayCase {
    u16 count;
    u32 ticks;
};

class DelayTicks : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayTicks, WaitsForThatManyChangesAndAtLeastOne) {
    auto machine = captured("vga");
    u32 before = machine->clock().ticks();
    u16 count = GetParam().count;
    run(*machine, [count] { viewer::delay_ticks(count); });
    EXPECT_EQ(machine->clock().ticks() - before, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Counts, DelayTicks, testing::Values(DelayCase{0, 1}, DelayCase{1, 1}, DelayCase{8, 8}));

TEST(BlackenPalette, ZeroesPaletteOverscanAndDac) {
    auto machine = captured("vga");
    run(*machine, [] { viewer::blacken_palette(); });
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.attribute_palette, (std::array<u8, 16>{}));
    EXPECT_EQ(s.overscan, 0);
    EXPECT_EQ(s.dac, std::vector<u8>(768, 0));
    EXPECT_TRUE(s.visible);  // the BIOS gives the palette back to the display
}

TEST(BlackenPalette, ZeroesTheWorkAreaWithoutPaletteFunctions) {
    auto machine = captured("cga");
    u32 work = sim::linear_address(record(*machine).work_seg, 0);
    machine->memory().fill(work, 800, 0xFF);
    sim::Snapshot before = machine->video().snapshot();
    run(*machine, [] { viewer::blacken_palette(); });
    for (u32 i = 0; i < 768; ++i) ASSERT_EQ(machine->memory().get(work + i), 0) << i;
    EXPECT_EQ(machine->memory().get(work + 768), 0xFF);
    EXPECT_EQ(machine->video().snapshot(), before);
}

TEST(PaletteLoading, OffKeepsTheBlackPaletteThroughAModeSet) {
    auto machine = captured("vga");
    run(*machine, [] {
        viewer::blacken_palette();
        viewer::palette_load_off();
    });
    video_call(*machine, 0x0003);
    EXPECT_EQ(machine->video().snapshot().dac, std::vector<u8>(768, 0));
    EXPECT_EQ(machine->video().snapshot().attribute_palette, (std::array<u8, 16>{}));
    run(*machine, [] { viewer::palette_load_on(); });
    video_call(*machine, 0x0003);
    sim::Snapshot s = machine->video().snapshot();
    EXPECT_EQ(s.attribute_palette[7], 0x07);
    EXPECT_EQ(s.dac[7 * 3], 0x2A);
}

TEST(StoreModeControl, WritesTheBiosCopy) {
    auto machine = captured("hercules");
    run(*machine, [] { viewer::store_mode_control(0x0A); });
    EXPECT_EQ(bios_byte(*machine, 0x65), 0x0A);
}

}  // namespace
