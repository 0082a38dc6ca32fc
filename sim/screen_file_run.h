#pragma once
// A screen file run once on a simulated PC, and what the run showed: the one
// way that show, render, extract and probe run the viewer.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "record/screen_header.h"
#include "record/viewer_state.h"
#include "sim/key_script.h"
#include "sim/machine.h"

namespace sim {

// Which viewer runs: the host build of the viewer core, or the file's own
// real-mode code under emulation, as DOS would run it.
enum class ViewerBuild { core, image };

struct ScreenFileRun {
    std::span<const u8> file;
    ViewerBuild build = ViewerBuild::core;
    std::string command_tail;                     // the viewer's options, as DOS passes them
    std::string program_path = "C:\\SCREEN.EXE";  // the program's name, as DOS gives it
    MachineConfig machine;                        // the PC, with every knob it has
    std::vector<ScriptedKey> keys;                // typed as feed_keys types them
    // Called when the viewer begins to wait, with what the monitor shows then.
    std::function<void(const Snapshot&)> on_wait;
    // Called each time the viewer waits for a key with nothing typed ahead
    // (the first wait, and again after each key that scrolls), with what the
    // monitor shows then; a live front end calls it itself.
    std::function<void(const Snapshot&)> on_key_wait;
    // A live front end (show's terminal), given the loaded machine before it
    // runs: it may type the user's keys and tie the clock to real time.
    std::function<void(Machine&)> live;
};

struct RunShown {
    // The monitor when the viewer began to wait; none if it never waited.
    std::optional<Snapshot> waiting;
    Snapshot after;  // the monitor after the viewer exited
    u8 exit_code = 0;
    std::string console;  // all that the viewer printed
    Trace trace;
};

// Throws RunError when DOS would not load the file or the run cannot go on;
// the trace holds what machine.trace asks for.
RunShown run_screen_file(const ScreenFileRun& run);

// What the viewer's entry-state capture recorded: its state record, and the
// header as the capture left it (it clears a VESA mode the display lacks).
struct EntryCapture {
    viewer::ViewerState state;
    viewer::ScreenHeader header;
};

// Runs the viewer's memory set-up and viewer::capture_entry_state on the
// loaded file, with `vesa_mode`, when given, put in the loaded header first.
// Throws RunError when the viewer ends before the capture.
EntryCapture capture_entry(std::span<const u8> file, const MachineConfig& config, std::optional<u16> vesa_mode = {});

}  // namespace sim
