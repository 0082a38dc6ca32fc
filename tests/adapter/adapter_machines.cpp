#include "adapter_machines.h"

#include "support/viewer_runs.h"

namespace adapter_tests {

std::unique_ptr<sim::Machine> loaded_machine(const MachineSetup& setup) {
    sim::MachineConfig config;
    config.video = setup.video;
    config.resident_tool = setup.resident_tool;
    writer::StoredScreen screen = testing_support::patterned_text_screen(80, 25, setup.screen_mode);
    screen.vesa_mode = setup.vesa_mode;
    return testing_support::loaded_machine(testing_support::screen_file(screen), "", config);
}

std::unique_ptr<sim::Machine> preset_machine(const std::string& preset) {
    MachineSetup setup;
    setup.video = sim::video_preset(preset);
    return loaded_machine(setup);
}

// The WorkArea of a run that set up its memory; conventional memory that
// nothing else uses.
constexpr u16 WORK_SEGMENT = 0x8000;

void run(sim::Machine& machine, const std::function<void()>& routine) {
    record(machine).work_seg = WORK_SEGMENT;
    testing_support::run_routine(machine, routine);
}

viewer::ViewerState& record(sim::Machine& machine) { return testing_support::record(machine); }

viewer::ScreenHeader& header(sim::Machine& machine) { return testing_support::screen_header(machine); }

platform::Regs video_call(sim::Machine& machine, u16 ax, u16 bx, u16 cx, u16 dx) {
    platform::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine.interrupt(0x10, r);
    return r;
}

u8 bios_byte(sim::Machine& machine, u16 offset) { return machine.memory().get(0x400u + offset); }

u8 port_read(sim::Machine& machine, u16 port) { return machine.port_in(port); }

}  // namespace adapter_tests
