#pragma once
// Simulated PCs with a given display, loaded with a text screen, for tests
// of the adapter routines and models.

#include <functional>
#include <memory>
#include <string>

#include "sim/machine.h"
#include "record/viewer_state.h"
#include "record/screen_header.h"

namespace adapter_tests {

struct MachineSetup {
    sim::VideoConfig video = sim::video_preset("vga");
    sim::ResidentTool resident_tool;
    u16 vesa_mode = 0;   // ScreenHeader vesa_mode of the loaded screen
    u8 screen_mode = 3;  // ScreenHeader screen_mode
};

std::unique_ptr<sim::Machine> loaded_machine(const MachineSetup& setup);
std::unique_ptr<sim::Machine> preset_machine(const std::string& preset);

// Runs a routine of the core as the program of the machine.
void run(sim::Machine& machine, const std::function<void()>& routine);
viewer::ViewerState& record(sim::Machine& machine);
viewer::ScreenHeader& header(sim::Machine& machine);

// An INT 10h call made by the test, as the program would make it.
platform::Regs video_call(sim::Machine& machine, u16 ax, u16 bx = 0, u16 cx = 0, u16 dx = 0);
u8 bios_byte(sim::Machine& machine, u16 offset);
u8 port_read(sim::Machine& machine, u16 port);

}  // namespace adapter_tests
