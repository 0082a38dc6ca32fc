#include "support/scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "sim/key_feeder.h"
#include "record/sizes.h"
#include "sim/key_script.h"
#include "support/viewer_runs.h"
#include "writer/screen_file.h"

namespace testing_support {

namespace {

constexpr u32 BIOS_CURSOR_POSITION = 0x450;
constexpr u32 BIOS_CURSOR_SHAPE = 0x460;
constexpr u16 BANK_BYTES = 0x2000;
constexpr u16 BLANK_CELL_CHARACTER = 0x20;
constexpr u8 BLANK_CELL_ATTRIBUTE = 0x07;
constexpr u8 GRAPHICS_CURSOR_ROW = 23;  // the BIOS counts 25 rows in graphics

DisplayState display_state(sim::Machine& machine) {
    DisplayState state;
    state.screen = machine.video().snapshot();
    state.cursor_position = machine.memory().get16(BIOS_CURSOR_POSITION);
    state.cursor_shape = machine.memory().get16(BIOS_CURSOR_SHAPE);
    state.break_checking = machine.dos().break_checking();
    return state;
}

Geometry geometry_of(const sim::Snapshot& s) { return Geometry{s.kind, s.columns, s.rows}; }

std::string describe(const Geometry& g) {
    return std::string(sim::kind_name(g.kind)) + " " + std::to_string(g.columns) + " x " + std::to_string(g.rows);
}

// Index of the first differing byte of the first `count`, or -1.
long first_difference(const std::vector<u8>& a, const std::vector<u8>& b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i]) return static_cast<long>(i);
    return -1;
}

// A played file writes the screen's cells alone: the start shows the blank
// screen there, and the last frame goes to the same cells.
void expect_stored_video(const Scenario& s, const sim::Snapshot& shot, const char* when, u16 top = 0) {
    const std::size_t count = s.expect.played_cells ? 2u * s.screen.columns * s.screen.rows
                                                    : distinct_video_bytes(s.config.video);
    EXPECT_EQ(first_difference(shot.video, decoded_video(s.screen, top), count), -1)
        << "first byte of video memory " << when << " that is not the decoded screen from row " << top;
}

// The blank screen of a played stream, cell by cell.
void expect_blank_screen(const Scenario& s, const sim::Snapshot& shot) {
    const u16 blank = make_word(s.screen.extension->play->blank, BLANK_CELL_CHARACTER);
    for (std::size_t cell = 0; cell < std::size_t{s.screen.columns} * s.screen.rows; ++cell)
        if (make_word(shot.video[2 * cell + 1], shot.video[2 * cell]) != blank) {
            ADD_FAILURE() << "cell " << cell << " is not blank when the playback starts";
            return;
        }
}

// A piece that scrolls shows these rows each time the viewer waits for a key.
void check_windows(const Scenario& s, const ScenarioRun& run) {
    const std::vector<u16>& windows = s.expect.windows;
    if (windows.empty()) return;
    ASSERT_EQ(run.key_waits.size(), windows.size()) << "waits for a key";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE("wait " + std::to_string(i + 1));
        EXPECT_TRUE(run.key_waits[i].visible) << "the picture is off while scrolling";
        expect_stored_video(s, run.key_waits[i], "at a key wait", windows[i]);
    }
}

void expect_stored_palette(const Scenario& s, const sim::Snapshot& shot) {
    const writer::PaletteImage& palette = *s.screen.block->palette;
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(shot.attribute_palette[i], palette.attribute[i] & 0x3F) << "palette register " << i;
    if (s.config.video.adapter != sim::Adapter::vga) return;
    EXPECT_TRUE(std::equal(palette.dac.begin(), palette.dac.end(), shot.dac.begin(), shot.dac.end()))
        << "the DAC is not the stored one";
}

void expect_stored_fonts(const Scenario& s, const sim::Snapshot& shot) {
    const writer::FontSets& fonts = *s.screen.block->fonts;
    EXPECT_EQ(font_patterns(shot.font_block0, fonts.height), fonts.set0) << "font block 0";
    if (fonts.set1) {
        EXPECT_EQ(font_patterns(shot.font_block1, fonts.height), *fonts.set1) << "font block 1";
        EXPECT_EQ(shot.char_map_select, 0x04);
        EXPECT_EQ(shot.colour_plane_enable, 0x07);
    } else {
        EXPECT_EQ(shot.char_map_select, 0x00);
    }
}

void expect_mode(const Shown& shown, const sim::Snapshot& shot, const char* when) {
    if (shown.mode) {
        EXPECT_EQ(int(shot.mode), int(*shown.mode)) << "BIOS mode " << when;
    }
}

void check_waiting(const Scenario& s, const ScenarioRun& run) {
    const std::optional<Shown>& shown = s.expect.waiting;
    if (!shown) {
        EXPECT_FALSE(run.waiting) << "the run waited";
        return;
    }
    ASSERT_TRUE(run.waiting) << "the run never waited";
    const sim::Snapshot& shot = run.waiting->screen;
    EXPECT_TRUE(shot.visible) << "the picture is off while waiting";
    EXPECT_EQ(describe(geometry_of(shot)), describe(shown->geometry)) << "while waiting";
    expect_mode(*shown, shot, "while waiting");
    if (s.expect.starts_blank) expect_blank_screen(s, shot);
    else expect_stored_video(s, shot, "while waiting");
    EXPECT_FALSE(run.waiting->break_checking) << "Ctrl-Break checking is on while waiting";
    if (shown->stored_palette) expect_stored_palette(s, shot);
    if (shown->stored_fonts) expect_stored_fonts(s, shot);
    if (shown->entry_colours) {
        EXPECT_EQ(shot.attribute_palette, run.entry.screen.attribute_palette) << "attribute registers while waiting";
    }
    if (shown->colour_select) {
        EXPECT_EQ(shot.colour_select, *shown->colour_select) << "colour select while waiting";
    }
    if (s.expect.blinks) {
        EXPECT_EQ(shot.blink, *s.expect.blinks) << "attribute bit 7 blinks while waiting";
    }
}

void expect_cursor(const ScenarioRun& run, u16 row) {
    EXPECT_EQ(run.after.cursor_position, make_word(static_cast<u8>(row), 0)) << "BIOS cursor position";
    EXPECT_EQ(run.after.cursor_shape, run.entry.cursor_shape) << "BIOS cursor shape";
    const sim::Snapshot& after = run.after.screen;
    if (after.kind != sim::ScreenKind::text) return;
    EXPECT_EQ(after.cursor.row, row);
    EXPECT_EQ(after.cursor.column, 0);
}

void expect_blank_page(const sim::Snapshot& s) {
    std::size_t cells = std::size_t(s.columns) * s.rows;
    for (std::size_t cell = 0; cell < cells; ++cell) {
        std::size_t at = (s.display_start + 2 * cell) % s.video.size();
        if (s.video[at] != BLANK_CELL_CHARACTER || s.video[at + 1] != BLANK_CELL_ATTRIBUTE) {
            ADD_FAILURE() << "cell " << cell << " of the restored page is not blank";
            return;
        }
    }
}

void check_restored(const Scenario& s, const ScenarioRun& run) {
    const sim::Snapshot& after = run.after.screen;
    const sim::Snapshot& entry = run.entry.screen;
    EXPECT_TRUE(after.visible) << "the picture is off after the restore";
    if (s.expect.restored_to) {
        EXPECT_EQ(after.mode, s.expect.restored_to->mode);
        EXPECT_EQ(describe(geometry_of(after)), describe(s.expect.restored_to->geometry)) << "after the restore";
    } else {
        EXPECT_EQ(after.mode, entry.mode);
        EXPECT_EQ(describe(geometry_of(after)), describe(geometry_of(entry))) << "after the restore";
        EXPECT_EQ(after.char_height, entry.char_height);
        EXPECT_EQ(font_patterns(after.font_block0, entry.char_height),
                  font_patterns(entry.font_block0, entry.char_height))
            << "font block 0 is not the entry one";
        EXPECT_EQ(font_patterns(after.font_block1, entry.char_height),
                  font_patterns(entry.font_block1, entry.char_height))
            << "font block 1 is not the entry one";
    }
    EXPECT_EQ(after.char_map_select, entry.char_map_select);
    if (s.expect.blinks) {
        EXPECT_EQ(after.blink, entry.blink) << "attribute bit 7 blinks as it did at entry";
    }
    EXPECT_EQ(after.attribute_palette, entry.attribute_palette);
    EXPECT_EQ(after.overscan, entry.overscan);
    EXPECT_TRUE(after.dac == entry.dac) << "the DAC is not the entry one";
    EXPECT_EQ(after.colour_plane_enable, entry.colour_plane_enable);
    EXPECT_EQ(after.colour_select, entry.colour_select);
    expect_blank_page(after);
    expect_cursor(run, s.expect.cursor_row.value_or(static_cast<u16>(after.rows - 2)));
}

void check_left_showing(const Scenario& s, const ScenarioRun& run) {
    ASSERT_TRUE(s.expect.waiting) << "a screen left showing was shown";
    const sim::Snapshot& after = run.after.screen;
    const Shown& shown = *s.expect.waiting;
    EXPECT_TRUE(after.visible);
    EXPECT_EQ(describe(geometry_of(after)), describe(shown.geometry)) << "after the exit";
    expect_mode(shown, after, "after the exit");
    expect_stored_video(s, after, "after the exit", s.expect.left_window);
    if (s.expect.blinks) {
        EXPECT_EQ(after.blink, *s.expect.blinks) << "attribute bit 7 blinks after the exit";
    }
    if (shown.stored_palette) expect_stored_palette(s, after);
    if (shown.stored_fonts) expect_stored_fonts(s, after);
    bool text = shown.geometry.kind == sim::ScreenKind::text;
    expect_cursor(run,
                  s.expect.cursor_row.value_or(text ? static_cast<u16>(shown.geometry.rows - 2) : GRAPHICS_CURSOR_ROW));
}

void check_untouched(const ScenarioRun& run) {
    EXPECT_TRUE(run.after.screen == run.entry.screen) << "the display changed";
    EXPECT_EQ(run.after.cursor_position, run.entry.cursor_position);
    EXPECT_EQ(run.after.cursor_shape, run.entry.cursor_shape);
}

std::vector<u8> memory_without_stacks(sim::Machine& machine) {
    std::vector<u8> memory(machine.memory().data(0), machine.memory().data(0) + sim::MEMORY_SIZE);
    auto blank = [&memory](u32 from, u32 count) { std::fill_n(memory.begin() + from, count, u8{0}); };
    blank(sim::linear_address(machine.start().ss, 0), machine.start().sp);
    const auto& blocks = machine.dos().allocated_blocks();
    if (!blocks.empty()) blank(sim::linear_address(blocks.front().segment, 0), viewer::STACK_TOP);
    return memory;
}

}  // namespace

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

sim::RunResult native(sim::Machine& machine) { return machine.run(); }

ScenarioRun run_scenario(const Scenario& scenario, const std::function<sim::RunResult(sim::Machine&)>& run) {
    sim::Machine machine(scenario.config);
    std::vector<u8> file = writer::build_screen_file(scenario.screen);
    if (scenario.damage) scenario.damage(file);
    machine.load(file, scenario.tail, scenario.program_path);
    if (scenario.prepare) scenario.prepare(machine);
    std::size_t prepared_events = machine.trace().events().size();
    ScenarioRun out;
    out.entry = display_state(machine);
    sim::feed_keys(
        machine, sim::parse_key_script(scenario.keys), [&] { out.waiting = display_state(machine); },
        [&] { out.key_waits.push_back(machine.video().snapshot()); });
    sim::RunResult result = run(machine);
    out.exit_code = result.exit_code;
    out.console = result.console;
    out.after = display_state(machine);
    out.memory = memory_without_stacks(machine);
    out.open_files = machine.dos().open_files();
    const auto* record_bytes = reinterpret_cast<const u8*>(&record(machine));
    out.record.assign(record_bytes, record_bytes + sizeof(viewer::ViewerState));
    out.deepest_stack = result.deepest_stack;
    const auto& events = machine.trace().events();
    for (std::size_t i = prepared_events; i < events.size(); ++i) out.trace.add(events[i]);
    return out;
}

void check_scenario(const Scenario& scenario, const ScenarioRun& run) {
    SCOPED_TRACE(scenario.name);
    const Expectations& expect = scenario.expect;
    EXPECT_EQ(run.exit_code, expect.exit_code);
    EXPECT_EQ(run.console, expect.console);
    check_waiting(scenario, run);
    check_windows(scenario, run);
    EXPECT_EQ(run.open_files, 0u) << "the program's file left open";
    switch (expect.ending) {
    case Ending::restored: check_restored(scenario, run); break;
    case Ending::left_showing: check_left_showing(scenario, run); break;
    case Ending::untouched: check_untouched(run); break;
    }
    EXPECT_EQ(run.after.break_checking, run.entry.break_checking) << "Ctrl-Break checking after the exit";
}

const Scenario& scenario_named(const std::string& name) {
    for (const Scenario& s : scenarios())
        if (s.name == name) return s;
    throw std::invalid_argument("no scenario named " + name);
}

std::vector<u8> decoded_video(const writer::StoredScreen& screen, u16 top) {
    std::vector<u8> video(sim::Snapshot::VIDEO_BYTES, 0);
    const u16 row_bytes = screen.row_bytes;
    auto put = [&video](std::size_t at, u8 value) {
        if (at < video.size()) video[at] = value;
    };
    for (std::size_t row = 0; row < screen.rows; ++row) {
        if (screen.screen_type == viewer::SCREEN_TEXT) {
            const std::size_t start = row * 2 * row_bytes;
            const std::size_t stored = (row + top) * 2 * row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                put(start + 2 * i, screen.rows_data[stored + i]);
                put(start + 2 * i + 1, screen.rows_data[stored + row_bytes + i]);
            }
            continue;
        }
        const std::size_t banks = screen.screen_type == viewer::SCREEN_CGA ? 2 : 4;
        const std::size_t start = (row % banks) * BANK_BYTES + (row / banks) * row_bytes;
        for (std::size_t i = 0; i < row_bytes; ++i) put(start + i, screen.rows_data[row * row_bytes + i]);
    }
    return video;
}

// The MDA's 4 KB and the CGA's 16 KB repeat through the 32 KB window; an
// inactive EGA/VGA leaves the display to one of them.
std::size_t distinct_video_bytes(const sim::VideoConfig& video) {
    if (video.ega_inactive) return video.mono_display ? 0x4000 : 0x1000;
    switch (video.adapter) {
    case sim::Adapter::mda: return 0x1000;
    case sim::Adapter::cga: return 0x4000;
    default: return sim::Snapshot::VIDEO_BYTES;
    }
}

std::vector<u8> font_patterns(const std::vector<u8>& block, u8 height) {
    std::vector<u8> patterns;
    for (std::size_t c = 0; c < 256 && c * 32 + height <= block.size(); ++c)
        patterns.insert(patterns.end(), block.begin() + c * 32, block.begin() + c * 32 + height);
    return patterns;
}

Scenario key_run(const char* preset, const writer::StoredScreen& screen) {
    Scenario s;
    s.name = preset;
    s.config.video = sim::video_preset(preset);
    s.screen = screen;
    s.keys = "x";
    return s;
}

}  // namespace testing_support
