#include "sim/screen_file_run.h"

#include <cstddef>
#include <cstring>

#include "adapter/entry_state.h"
#include "run/memory.h"
#include "sim/run_error.h"
#include "sim/emulated_run.h"
#include "sim/key_feeder.h"
#include "sim/native_run.h"

namespace sim {
namespace {

// A copy of the record at `offset` of the viewer's segment.
template <class Record> Record copied_out(Machine& machine, u16 offset) {
    Record record;
    std::memcpy(&record, machine.memory().data(linear_address(machine.viewer_segment(), offset)), sizeof record);
    return record;
}

}  // namespace

RunShown run_screen_file(const ScreenFileRun& run) {
    Machine machine(run.machine);
    machine.load(run.file, run.command_tail, run.program_path);
    RunShown shown;
    std::function<void()> key_wait;
    if (run.on_key_wait) key_wait = [&] { run.on_key_wait(machine.video().snapshot()); };
    feed_keys(
        machine, run.keys,
        [&] {
            shown.waiting = machine.video().snapshot();
            if (run.on_wait) run.on_wait(*shown.waiting);
        },
        key_wait);
    if (run.live) run.live(machine);
    const RunResult result = run.build == ViewerBuild::image ? run_emulated(machine) : machine.run();
    shown.after = machine.video().snapshot();
    shown.exit_code = result.exit_code;
    shown.console = result.console;
    shown.trace = std::move(machine.trace());
    return shown;
}

EntryCapture capture_entry(std::span<const u8> file, const MachineConfig& config, std::optional<u16> vesa_mode) {
    Machine machine(config);
    machine.load(file, "");
    if (vesa_mode) {
        const u32 header = linear_address(machine.viewer_segment(), viewer::HEADER_OFFSET);
        machine.memory().set16(header + offsetof(viewer::ScreenHeader, vesa_mode), *vesa_mode);
    }
    // The capture runs as in a whole run: after the memory set-up that gives
    // it the work area where the VBE answers land.
    const u32 state = linear_address(machine.viewer_segment(), viewer::STATE_OFFSET);
    machine.memory().set16(state + offsetof(viewer::ViewerState, psp_seg), machine.start().psp);
    const bool ended = run_as_viewer(machine, [] {
        viewer::setup_memory();
        viewer::capture_entry_state();
    });
    if (ended) throw RunError("the viewer ended before its entry-state capture: " + machine.dos().console());
    return {copied_out<viewer::ViewerState>(machine, viewer::STATE_OFFSET),
            copied_out<viewer::ScreenHeader>(machine, viewer::HEADER_OFFSET)};
}

}  // namespace sim
