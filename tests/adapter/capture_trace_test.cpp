#include <fmt/format.h>
#include <gtest/gtest.h>

#include "adapter/entry_state.h"
#include "adapter_machines.h"

namespace {

using namespace adapter_tests;

// The trace as "INT/AX" for calls and "port=value" for writes.
std::string trace_summary(const sim::Machine& machine) {
    std::string out;
    for (const auto& e : machine.trace().events()) {
        if (!out.empty()) out += ' ';
        if (e.kind == sim::TraceEvent::Kind::interrupt) out += fmt::format("{:02X}/{:04X}", e.number, e.in.ax);
        else out += fmt::format("{:X}={:02X}", e.port, e.value);
    }
    return out;
}

struct TraceCase {
    const char* preset;
    const char* trace;
    sim::ScreenKind kind;
    u16 columns, rows;
    u8 char_height, char_width;
    u16 segment;
    bool fonts, dac;
};

class CaptureTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(CaptureTrace, OnlyAskingApartFromPageZero) {
    const TraceCase& c = GetParam();
    auto machine = preset_machine(c.preset);
    sim::Snapshot before = machine->video().snapshot();
    run(*machine, [] { viewer::capture_entry_state(); });
    sim::Snapshot after = machine->video().snapshot();
    EXPECT_EQ(trace_summary(*machine), c.trace);
    for (const auto& e : machine->trace().events()) EXPECT_TRUE(e.visible) << e.to_string();
    EXPECT_EQ(after, before);
    EXPECT_TRUE(after.visible);
    EXPECT_EQ(after.kind, c.kind);
    EXPECT_EQ(after.columns, c.columns);
    EXPECT_EQ(after.rows, c.rows);
    EXPECT_EQ(after.char_height, c.char_height);
    EXPECT_EQ(after.char_width, c.char_width);
    EXPECT_EQ(after.video_segment, c.segment);
    EXPECT_EQ(after.video.size(), 0x8000u);
    EXPECT_EQ(after.video[0], ' ');
    EXPECT_EQ(after.video[1], 0x07);
    EXPECT_EQ(after.font_block0.size(), c.fonts ? 0x2000u : 0u);
    EXPECT_EQ(after.font_block1.size(), c.fonts ? 0x2000u : 0u);
    EXPECT_EQ(after.dac.size(), c.dac ? 768u : 0u);
    EXPECT_TRUE(after.cursor.shown);
    EXPECT_EQ(after.cursor.row, 0);
}

constexpr const char* MOTHERBOARD_BIOS = "10/0500 10/0300 16/5441 10/1130";
constexpr const char* VGA_BIOS = "10/0500 10/0300 16/5441 10/1130 10/1A00 3CE=06 3C4=03 10/1007";

INSTANTIATE_TEST_SUITE_P(Presets, CaptureTrace,
                         testing::Values(TraceCase{"mda", MOTHERBOARD_BIOS, sim::ScreenKind::text, 80, 25, 14, 9, 0xB000, false, false},
                                         TraceCase{"hercules", MOTHERBOARD_BIOS, sim::ScreenKind::text, 80, 25, 14, 9, 0xB000, false, false},
                                         TraceCase{"cga", MOTHERBOARD_BIOS, sim::ScreenKind::text, 80, 25, 8, 8, 0xB800, false, false},
                                         TraceCase{"ega", "10/0500 10/0300 16/5441 10/1130 10/1A00", sim::ScreenKind::text, 80, 25, 14,
                                                   8, 0xB800, true, false},
                                         TraceCase{"ega-mono", "10/0500 10/0300 16/5441 10/1130 10/1A00", sim::ScreenKind::text, 80,
                                                   25, 14, 9, 0xB000, true, false},
                                         TraceCase{"vga", VGA_BIOS, sim::ScreenKind::text, 80, 25, 16, 9, 0xB800, true, true},
                                         TraceCase{"vga-mono", VGA_BIOS, sim::ScreenKind::text, 80, 25, 16, 9, 0xB000, true, true},
                                         TraceCase{"svga", VGA_BIOS, sim::ScreenKind::text, 80, 25, 16, 9, 0xB800, true, true}),
                         [](const auto& info) {
                             std::string name = info.param.preset;
                             std::erase(name, '-');
                             return name;
                         });

TEST(CaptureTrace, VesaCheckAsksButChangesNothingVisible) {
    MachineSetup setup;
    setup.video = sim::video_preset("svga");
    setup.vesa_mode = 0x10A;
    auto machine = loaded_machine(setup);
    sim::Snapshot before = machine->video().snapshot();
    run(*machine, [] { viewer::capture_entry_state(); });
    EXPECT_EQ(trace_summary(*machine), "10/0500 10/4F00 10/4F01 10/0300 16/5441 10/1130 10/1A00 3CE=06 3C4=03 10/1007");
    EXPECT_EQ(machine->video().snapshot(), before);
}

}  // namespace
