#include <gtest/gtest.h>

#include "adapter/entry_state.h"
#include "adapter_machines.h"
#include "support/viewer_runs.h"

namespace {

using namespace adapter_tests;

struct PresetCase {
    const char* preset;
    u16 crtc_port, status_port, video_seg;
    u8 ega_rows, vga_present, retrace_mask, cur_rows;
    u8 entry_mode, char_height;
    u16 cursor_shape;
    u8 misc_output;
};

class CapturePerPreset : public testing::TestWithParam<PresetCase> {};

TEST_P(CapturePerPreset, RecordsTheAdapterClassAndEntryState) {
    const PresetCase& c = GetParam();
    auto machine = preset_machine(c.preset);
    run(*machine, [] { viewer::capture_entry_state(); });
    const viewer::ViewerState& s = record(*machine);
    EXPECT_EQ(s.crtc_port, c.crtc_port);
    EXPECT_EQ(s.status_port, c.status_port);
    EXPECT_EQ(s.video_seg, c.video_seg);
    EXPECT_EQ(s.ega_rows, c.ega_rows);
    EXPECT_EQ(s.entry_rows, c.ega_rows);
    EXPECT_EQ(s.vga_present, c.vga_present);
    EXPECT_EQ(s.retrace_mask, c.retrace_mask);
    EXPECT_EQ(s.cur_rows, c.cur_rows);
    EXPECT_EQ(s.entry_mode, c.entry_mode);
    EXPECT_EQ(s.cur_columns, 80);
    EXPECT_EQ(s.entry_columns, 80);
    EXPECT_EQ(s.char_height, c.char_height);
    EXPECT_EQ(s.entry_cursor_shape, c.cursor_shape);
    EXPECT_EQ(s.entry_misc_output, c.misc_output);
    EXPECT_EQ(s.wanted_mode_copy, header(*machine).screen_mode);
}

// The motherboard BIOS keeps no rows or character height (0084h, 0085h).
INSTANTIATE_TEST_SUITE_P(Presets, CapturePerPreset,
                         testing::Values(PresetCase{"mda", 0x3B4, 0x3BA, 0xB000, 0, 0, 0x08, 25, 7, 0, 0x0B0C, 0},
                                         PresetCase{"hercules", 0x3B4, 0x3BA, 0xB000, 0, 0, 0x80, 25, 7, 0, 0x0B0C, 0},
                                         PresetCase{"cga", 0x3D4, 0x3DA, 0xB800, 0, 0, 0x08, 25, 3, 0, 0x0607, 0},
                                         PresetCase{"ega", 0x3D4, 0x3DA, 0xB800, 25, 0, 0x08, 25, 3, 14, 0x0607, 0},
                                         PresetCase{"ega-mono", 0x3B4, 0x3BA, 0xB000, 25, 0, 0x08, 25, 7, 14, 0x0B0C, 0},
                                         PresetCase{"vga", 0x3D4, 0x3DA, 0xB800, 25, 0x1A, 0x08, 25, 3, 16, 0x0607, 0x67},
                                         PresetCase{"vga-mono", 0x3B4, 0x3BA, 0xB000, 25, 0x1A, 0x08, 25, 7, 16, 0x0B0C, 0x66},
                                         PresetCase{"svga", 0x3D4, 0x3DA, 0xB800, 25, 0x1A, 0x08, 25, 3, 16, 0x0607, 0x67}),
                         [](const auto& info) {
                             std::string name = info.param.preset;
                             std::erase(name, '-');
                             return name;
                         });

struct GeometryCase {
    const char* preset;
    u8 rows, columns;
    u8 cur_rows, cur_columns, char_height, sync;
};

class EntryGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(EntryGeometry, CapturedFromTheBios) {
    const GeometryCase& c = GetParam();
    MachineSetup setup;
    setup.video = sim::video_preset(c.preset);
    setup.video.entry.rows = c.rows;
    setup.video.entry.columns = c.columns;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    const viewer::ViewerState& s = record(*machine);
    EXPECT_EQ(s.cur_rows, c.cur_rows);
    EXPECT_EQ(s.entry_rows, c.cur_rows);
    EXPECT_EQ(s.cur_columns, c.cur_columns);
    EXPECT_EQ(s.entry_char_height, c.char_height);
    EXPECT_EQ(s.entry_misc_output & 0xC0, c.sync);
}

// An EGA has only 350 scan lines: the 50-row recipe gives 43 rows there.
INSTANTIATE_TEST_SUITE_P(Geometries, EntryGeometry,
                         testing::Values(GeometryCase{"vga", 43, 0, 43, 80, 8, 0x80}, GeometryCase{"vga", 50, 0, 50, 80, 8, 0x40},
                                         GeometryCase{"vga", 28, 0, 28, 80, 14, 0x40}, GeometryCase{"svga", 25, 132, 25, 132, 16, 0x40},
                                         GeometryCase{"svga", 43, 132, 43, 132, 8, 0x80}, GeometryCase{"ega", 43, 0, 43, 80, 8, 0x00},
                                         GeometryCase{"ega", 50, 0, 43, 80, 8, 0x00}));

struct VesaCase {
    const char* name;
    const char* preset;
    void (*knobs)(sim::VbeKnobs&);
    u16 result;
};

class VesaCheck : public testing::TestWithParam<VesaCase> {};

TEST_P(VesaCheck, KeepsTheModeOnlyWhenEveryTestPasses) {
    const VesaCase& c = GetParam();
    MachineSetup setup;
    setup.video = sim::video_preset(c.preset);
    c.knobs(setup.video.vbe);
    setup.vesa_mode = 0x109;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(header(*machine).vesa_mode, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VesaCheck,
    testing::Values(VesaCase{"no_vbe", "vga", [](sim::VbeKnobs&) {}, 0},
                    VesaCase{"wrong_signature", "svga", [](sim::VbeKnobs& v) { v.signature = "VESB"; }, 0},
                    VesaCase{"mode_missing", "svga", [](sim::VbeKnobs& v) { v.mode(0x109).listed = false; }, 0},
                    VesaCase{"first_entry_ffff", "svga",
                             [](sim::VbeKnobs& v) {
                                 for (auto& m : v.modes) m.listed = false;
                             },
                             0},
                    VesaCase{"information_refused", "svga", [](sim::VbeKnobs& v) { v.mode(0x109).info_answered = false; }, 0},
                    VesaCase{"attribute_bit0_clear", "svga", [](sim::VbeKnobs& v) { v.mode(0x109).supported = false; }, 0},
                    VesaCase{"other_mode_refused", "svga", [](sim::VbeKnobs& v) { v.mode(0x10A).info_answered = false; }, 0x109},
                    VesaCase{"passes", "svga", [](sim::VbeKnobs&) {}, 0x109}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VesaCheck, ModeZeroMakesNoVbeCall) {
    auto machine = preset_machine("svga");
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(header(*machine).vesa_mode, 0);
    EXPECT_TRUE(testing_support::calls(*machine, 0x10, 0x4F00).empty());
    EXPECT_TRUE(testing_support::calls(*machine, 0x10, 0x4F01).empty());
}

TEST(VesaCheck, RefusedControllerMakesNoModeInformationCall) {
    MachineSetup setup;
    setup.video = sim::video_preset("vga");
    setup.vesa_mode = 0x10A;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(testing_support::calls(*machine, 0x10, 0x4F00).size(), 1u);
    EXPECT_TRUE(testing_support::calls(*machine, 0x10, 0x4F01).empty());
}

// A list without its end stops at the end of its segment: the match that a
// walk wrapping to offset 0 would find is never read.
TEST(VesaCheck, ModeListWithoutEndIsNotReadPastItsSegment) {
    MachineSetup setup;
    setup.video = sim::video_preset("svga");
    setup.video.vbe.mode_list = 0x9000FFF8;
    setup.vesa_mode = 0x109;
    auto machine = loaded_machine(setup);
    u32 list = sim::linear_address(0x9000, 0xFFF8);
    for (u16 i = 0; i < 4; ++i) machine->memory().set16(list + 2 * i, static_cast<u16>(0x100 + i));
    machine->memory().set16(sim::linear_address(0x9000, 0), 0x109);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(header(*machine).vesa_mode, 0);
}

TEST(VesaCheck, ModeListAtOffsetZeroIsReadToTheLastWordOfTheSegment) {
    MachineSetup setup;
    setup.video = sim::video_preset("svga");
    setup.video.vbe.mode_list = 0x90000000;
    setup.vesa_mode = 0x109;
    auto machine = loaded_machine(setup);
    machine->memory().fill(sim::linear_address(0x9000, 0), 0x10000, 0x01);
    machine->memory().set16(sim::linear_address(0x9000, 0xFFFE), 0x109);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(header(*machine).vesa_mode, 0x109);
}

struct ToolCase {
    const char* name;
    bool present;
    u16 bx;
    u8 tool_mode;
    u16 entry_mode_call;
};

class ResidentTool : public testing::TestWithParam<ToolCase> {};

TEST_P(ResidentTool, AnswerIsRecorded) {
    const ToolCase& c = GetParam();
    MachineSetup setup;
    setup.resident_tool = {c.present, 0x54, c.bx, 0x4F02};
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(record(*machine).tool_mode, c.tool_mode);
    EXPECT_EQ(record(*machine).entry_mode_call, c.entry_mode_call);
}

INSTANTIATE_TEST_SUITE_P(Answers, ResidentTool,
                         testing::Values(ToolCase{"none", false, 0, 0xFF, 0}, ToolCase{"bx_below_0630", true, 0x062F, 0x54, 0},
                                         ToolCase{"bx_0630", true, 0x0630, 0x54, 0x4F02},
                                         ToolCase{"bx_above_0630", true, 0x8000, 0x54, 0x4F02}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InactiveCase {
    const char* preset;
    u16 crtc_port;
};

class InactiveEga : public testing::TestWithParam<InactiveCase> {};

TEST_P(InactiveEga, CountsAsNoEgaAtCaptureAndRefresh) {
    MachineSetup setup;
    setup.video = sim::video_preset(GetParam().preset);
    setup.video.ega_inactive = true;
    setup.video.entry.mode = GetParam().crtc_port == 0x3B4 ? 7 : 3;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    const viewer::ViewerState& s = record(*machine);
    EXPECT_EQ(s.crtc_port, GetParam().crtc_port);
    EXPECT_NE(s.ega_info & 0x08, 0);
    EXPECT_EQ(s.ega_rows, 0);
    EXPECT_EQ(s.entry_rows, 0);
    EXPECT_EQ(s.cur_rows, 25);
    EXPECT_EQ(s.vga_present, 0);
    EXPECT_EQ(s.retrace_mask, 0x08);
    EXPECT_TRUE(testing_support::calls(*machine, 0x10, 0x1A00).empty());
    // The EGA BIOS answers the font call: the bit alone makes it absent.
    EXPECT_NE(testing_support::calls(*machine, 0x10, 0x1130).at(0).out.dx & 0xFF, 0);
    run(*machine, [] {
        platform::Regs r;
        r.ax = 0x1112;
        platform::int10(r);
        viewer::refresh_current_mode();
    });
    EXPECT_EQ(record(*machine).cur_rows, 25);
}

INSTANTIATE_TEST_SUITE_P(Beside, InactiveEga,
                         testing::Values(InactiveCase{"ega", 0x3B4}, InactiveCase{"ega-mono", 0x3D4}, InactiveCase{"vga", 0x3B4}),
                         [](const auto& info) {
                             std::string name = info.param.preset;
                             std::erase(name, '-');
                             return name;
                         });

struct AlphaCase {
    const char* preset;
    u8 mode;
    u8 vga_alpha_mode;
};

class VgaAlphaMode : public testing::TestWithParam<AlphaCase> {};

TEST_P(VgaAlphaMode, FollowsTheGraphicsController) {
    MachineSetup setup;
    setup.video = sim::video_preset(GetParam().preset);
    setup.video.entry.mode = GetParam().mode;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(record(*machine).vga_alpha_mode, GetParam().vga_alpha_mode);
    EXPECT_EQ(record(*machine).entry_mode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Modes, VgaAlphaMode,
                         testing::Values(AlphaCase{"vga", 0x12, 0}, AlphaCase{"vga", 0x13, 0}, AlphaCase{"vga", 0x04, 0},
                                         AlphaCase{"vga", 0x03, 1}, AlphaCase{"vga-mono", 0x07, 1}));

TEST(Capture, VgaInGraphicsModeKeepsItsRows) {
    MachineSetup setup;
    setup.video.entry.mode = 0x12;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(record(*machine).cur_rows, 30);
    EXPECT_EQ(record(*machine).char_height, 16);
}

TEST(Capture, EgaWithoutVgaKeepsTheVgaFieldsInitial) {
    auto machine = preset_machine("ega");
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(record(*machine).entry_char_map, 0);
    EXPECT_EQ(record(*machine).entry_palette7, 7);
    EXPECT_EQ(record(*machine).entry_misc_output, 0);
    EXPECT_TRUE(testing_support::calls(*machine, 0x10, 0x1007).empty());
}

TEST(Capture, VgaCharacterMapAndPaletteSeven) {
    auto machine = preset_machine("vga");
    video_call(*machine, 0x1103, 0x0024);
    video_call(*machine, 0x1000, 0x3F07);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(record(*machine).entry_char_map, 0x24);
    EXPECT_EQ(record(*machine).entry_palette7, 0x3F);
}

TEST(Capture, EntryOnPageOneSwitchesToPageZero) {
    MachineSetup setup;
    setup.video.entry.page = 1;
    auto machine = loaded_machine(setup);
    EXPECT_EQ(bios_byte(*machine, 0x62), 1);
    EXPECT_EQ(machine->video().snapshot().display_start, 0x1000);
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(bios_byte(*machine, 0x62), 0);
    EXPECT_EQ(machine->video().snapshot().display_start, 0);
}

TEST(Refresh, FollowsTheBiosDataArea) {
    auto machine = preset_machine("vga");
    run(*machine, [] { viewer::capture_entry_state(); });
    video_call(*machine, 0x0007);
    run(*machine, [] { viewer::refresh_current_mode(); });
    const viewer::ViewerState& s = record(*machine);
    EXPECT_EQ(s.crtc_port, 0x3B4);
    EXPECT_EQ(s.status_port, 0x3BA);
    EXPECT_EQ(s.video_seg, 0xB000);
    EXPECT_EQ(s.entry_mode, 3);
    video_call(*machine, 0x0003);
    video_call(*machine, 0x1112);
    run(*machine, [] { viewer::refresh_current_mode(); });
    EXPECT_EQ(s.crtc_port, 0x3D4);
    EXPECT_EQ(s.video_seg, 0xB800);
    EXPECT_EQ(s.cur_rows, 50);
    EXPECT_EQ(s.char_height, 8);
    EXPECT_EQ(s.entry_rows, 25);
    EXPECT_EQ(s.vga_alpha_mode, 1);
}

TEST(Refresh, WithoutEgaRowsAreAlways25) {
    auto machine = preset_machine("cga");
    run(*machine, [] { viewer::capture_entry_state(); });
    machine->memory().set(0x484, 42);
    run(*machine, [] { viewer::refresh_current_mode(); });
    EXPECT_EQ(record(*machine).cur_rows, 25);
}

}  // namespace
