// The 8086 viewer, executed under emulation on the same simulated PC as the
// host build: the same scenario gives the same run, call by call.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "sim/emulated_run.h"
#include "sim/run_error.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "support/defined_registers.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

enum class Screen { text, text_50_with_font_and_palette, cga };

writer::StoredScreen stored(Screen screen) {
    switch (screen) {
    case Screen::text: return patterned_text_screen();
    case Screen::text_50_with_font_and_palette: {
        writer::StoredScreen s = patterned_text_screen(80, 50);
        writer::PaletteImage palette;
        for (u8 i = 0; i < 16; ++i) palette.attribute[i] = static_cast<u8>(i * 3);
        for (std::size_t i = 0; i < palette.dac.size(); ++i) palette.dac[i] = static_cast<u8>(i % 64);
        writer::FontSets fonts;
        fonts.height = 8;
        for (std::size_t i = 0; i < 256u * 8; ++i) fonts.set0.push_back(static_cast<u8>(i * 7));
        s.block = writer::FontPaletteBlock{palette, fonts};
        return s;
    }
    case Screen::cga: {
        writer::StoredScreen s;
        s.screen_type = viewer::SCREEN_CGA;
        s.screen_mode = 4;
        s.columns = 40;
        s.rows = 200;
        s.row_bytes = 80;
        for (std::size_t i = 0; i < 200u * 80; ++i) s.rows_data.push_back(static_cast<u8>(i % 251));
        return s;
    }
    }
    return {};
}

constexpr int PLENTY = 0x6000;
// Past the drawing and the first tick of waiting, which empties type-ahead.
constexpr u32 KEY_TICK = 500;

struct Scenario {
    const char* name;
    Screen screen;
    const char* tail;
    const char* preset;
    int spare_paragraphs;  // free memory beyond the resized program block
    bool key;              // a 'y' typed once the viewer waits
};

std::unique_ptr<sim::Machine> scenario_machine(const std::vector<u8>& file, const Scenario& s) {
    sim::MachineConfig config;
    config.video.preset = s.preset;
    u16 pages = static_cast<u16>(file[4] | file[5] << 8);
    config.dos.free_paragraphs = static_cast<u16>(pages * 32 + 64 + s.spare_paragraphs);
    config.dos.break_checking = true;
    auto machine = loaded_machine(file, s.tail, config);
    if (s.key) machine->keyboard().schedule(KEY_TICK, sim::letter_key('y'));
    return machine;
}

std::vector<u8> record_bytes(sim::Machine& machine) {
    const auto* bytes = reinterpret_cast<const u8*>(&record(machine));
    return std::vector<u8>(bytes, bytes + sizeof(viewer::ViewerState));
}

class SameRun : public ::testing::TestWithParam<Scenario> {};

TEST_P(SameRun, AsTheHostBuild) {
    const Scenario& s = GetParam();
    std::vector<u8> file = writer::build_screen_file(stored(s.screen));
    auto native = scenario_machine(file, s);
    auto emulated = scenario_machine(file, s);

    sim::RunResult expected = native->run();
    sim::RunResult result = sim::run_emulated(*emulated);

    EXPECT_EQ(result.exit_code, expected.exit_code);
    EXPECT_EQ(result.console, expected.console);
    EXPECT_EQ(defined_trace(emulated->trace(), 0), defined_trace(native->trace(), 0));
    EXPECT_TRUE(emulated->video().snapshot() == native->video().snapshot());
    EXPECT_EQ(emulated->dos().break_checking(), native->dos().break_checking());
    EXPECT_EQ(record_bytes(*emulated), record_bytes(*native));
    // Well under the 1,024 bytes the work block gives the stack.
    EXPECT_LE(result.deepest_stack, 512) << "stack bytes used";
    RecordProperty("deepest_stack", result.deepest_stack);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SameRun, ::testing::Values(
    Scenario{"no_wait", Screen::text, "/N", "vga", PLENTY, false},
    Scenario{"key_from_list", Screen::text, " /K yn", "vga", PLENTY, true},
    Scenario{"timer_on_ega", Screen::text, "/T2", "ega", PLENTY, false},
    Scenario{"timer_error", Screen::text, "/T0", "vga", PLENTY, false},
    Scenario{"mono_adapter_refusal", Screen::text, "/N", "mda", PLENTY, false},
    Scenario{"font_and_palette_50_rows", Screen::text_50_with_font_and_palette, "", "vga", PLENTY, true},
    Scenario{"font_and_palette_left_showing", Screen::text_50_with_font_and_palette, "/F", "vga", PLENTY, true},
    Scenario{"cga_graphics", Screen::cga, "", "cga", PLENTY, true},
    Scenario{"cga_graphics_on_hercules", Screen::cga, "/N", "hercules", PLENTY, false},
    Scenario{"resize_refused", Screen::text, "", "vga", -1, false},
    Scenario{"work_block_refused", Screen::text, "", "vga", 0x0940 - 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EmulatedRun, UnservedInterruptEndsTheRun) {
    // A file whose start-up code is "int 3": the viewer never calls anything
    // but 10h, 16h, 1Ah and 21h.
    std::vector<u8> file = writer::build_screen_file(stored(Screen::text));
    constexpr u16 START_UP = 0x014C;
    file[writer::SEGMENT_FILE_OFFSET + START_UP] = 0xCC;
    auto machine = loaded_machine(file, "");
    try {
        sim::run_emulated(*machine);
        FAIL() << "the run went on";
    } catch (const sim::RunError& e) {
        EXPECT_EQ(std::string(e.what()),
                  fmt::format("the viewer called INT 03h at {:04X}:{:04X}", machine->viewer_segment(), START_UP));
    }
}

}  // namespace
