#pragma once
// Whole runs of the viewer as a table: a simulated PC, a stored screen, a
// command tail and keys, with what the user must see. The runner takes the
// build of the viewer to run, so every build meets the same expectations.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "writer/stored_screen.h"

namespace testing_support {

// A mode kind and its geometry: cells of text, pixels of graphics.
struct Geometry {
    sim::ScreenKind kind = sim::ScreenKind::text;
    u16 columns = 80, rows = 25;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

// What the monitor shows while the viewer waits. Its video memory always
// holds the stored screen as decoded from the StoredScreen.
struct Shown {
    Geometry geometry;
    bool stored_palette = false;      // the stored palette is in force
    bool stored_fonts = false;        // the stored font sets are in force
    std::optional<u8> colour_select;  // the colour select as shown
    std::optional<u8> mode;           // the BIOS mode as shown
    bool entry_colours = false;       // attribute registers 0-15 as at entry (the same text palette)
};

enum class Ending {
    restored,      // the entry display is back
    left_showing,  // /F or /N: the stored screen stays
    untouched,     // an adapter refusal: the display never changed
};

// The mode that a restore ends in when it is not the entry one.
struct EndMode {
    u8 mode = 3;
    Geometry geometry;
};

struct Expectations {
    u8 exit_code = 0;
    std::string console;
    std::optional<Shown> waiting;  // none: the run ends without waiting
    Ending ending = Ending::restored;
    std::optional<EndMode> restored_to;  // fonts are then the end mode's own
    std::optional<u16> cursor_row;       // otherwise the second-to-last row
    // A piece that scrolls: its first row shown at each wait for a key, and
    // when /F or /N leave it showing.
    std::vector<u16> windows;
    u16 left_window = 0;
    std::optional<bool> blinks;  // attribute bit 7 blinks while waiting (and when left showing)
    // A played file writes the screen's cells alone: no others are
    // compared. When it plays, the wait's first look at the clock starts
    // the playback, on the blank screen that the stream starts from.
    bool played_cells = false;
    bool starts_blank = false;
};

struct Scenario {
    std::string name;
    sim::MachineConfig config;
    writer::StoredScreen screen;
    std::string tail;
    std::string keys;  // a key script (sim/key_script.h)
    Expectations expect;
    std::string program_path = "C:\\SCREEN.EXE";  // as DOS gives it
    // Changes to the entry display, made before the run.
    std::function<void(sim::Machine&)> prepare;
    // Damage done to the file the screen makes, before DOS loads it.
    std::function<void(std::vector<u8>&)> damage;
};

// The display as the user and the BIOS see it.
struct DisplayState {
    sim::Snapshot screen;
    u16 cursor_position = 0;  // page 0, 0040:0050h: row in the high byte
    u16 cursor_shape = 0;     // 0040:0060h
    bool break_checking = false;
};

struct ScenarioRun {
    u8 exit_code = 0;
    std::string console;
    DisplayState entry;
    std::optional<DisplayState> waiting;  // when the viewer began to wait
    std::vector<sim::Snapshot> key_waits;  // each time it then waited for a key
    DisplayState after;
    sim::Trace trace;
    std::vector<u8> record;  // the viewer's state record after the exit
    u16 deepest_stack = 0;   // bytes of the work block's stack used (emulated runs)
    // All of memory after the run, its stacks blanked: the image banner,
    // where the stack lies until the work block holds it, and that block's
    // first 1,024 bytes. Builds of the viewer agree on every other byte.
    std::vector<u8> memory;
    std::size_t open_files = 0;  // of the program's file, after the exit
};

// gtest prints a scenario by its name.
void PrintTo(const Scenario& scenario, std::ostream* out);

sim::RunResult native(sim::Machine& machine);

ScenarioRun run_scenario(const Scenario& scenario, const std::function<sim::RunResult(sim::Machine&)>& run = native);
// gtest expectations of the scenario on the run.
void check_scenario(const Scenario& scenario, const ScenarioRun& run);

// A run of the screen on a preset, ended by a key; expectations left as they come.
Scenario key_run(const char* preset, const writer::StoredScreen& screen);

// The table: each behaviour of a whole run on a few strong rows.
const std::vector<Scenario>& scenarios();
const Scenario& scenario_named(const std::string& name);
// The rows of vitrine's own files: pieces that scroll, bright backgrounds,
// exact geometry.
const std::vector<Scenario>& extended_scenarios();
// Tall pieces in row blocks, in memory and read from the file, and the
// failures of the reads.
const std::vector<Scenario>& row_block_scenarios();
// Played files on every adapter that shows 80 x 25, in memory and read from
// the file, the failures of the reads and the keys during the playback.
const std::vector<Scenario>& played_scenarios();

// Video memory as the stored screen fills it, 32,768 bytes: the display's
// rows from `top` on.
std::vector<u8> decoded_video(const writer::StoredScreen& screen, u16 top = 0);
// The bytes of the adapter's video window that are not a repeat of others.
std::size_t distinct_video_bytes(const sim::VideoConfig& video);
// Character patterns of a font block in the snapshot, height bytes each.
std::vector<u8> font_patterns(const std::vector<u8>& block, u8 height);

}  // namespace testing_support
