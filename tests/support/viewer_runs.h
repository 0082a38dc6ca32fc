#pragma once
// Screen files and simulated PCs for tests that run the viewer.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sim/machine.h"
#include "record/viewer_state.h"
#include "writer/stored_screen.h"

namespace testing_support {

// A text screen whose cells differ from each other, so a misplaced byte shows.
writer::StoredScreen patterned_text_screen(u16 columns = 80, u16 rows = 25, u8 mode = 3);
std::vector<u8> screen_file(const writer::StoredScreen& screen);
std::vector<u8> text_screen_file(u16 columns = 80, u16 rows = 25, u8 mode = 3);

// The file with its compressed data replaced by these code bytes; the page
// counts follow the new length.
std::vector<u8> with_compressed_data(std::vector<u8> file, const std::vector<u8>& codes);

std::unique_ptr<sim::Machine> loaded_machine(const std::vector<u8>& file, std::string_view tail = "",
                                             const sim::MachineConfig& config = {});

// The viewer's record and header inside the machine's copy of the file.
viewer::ViewerState& record(sim::Machine& machine);
viewer::ScreenHeader& screen_header(sim::Machine& machine);

// Runs a routine of the core as the program, with psp_seg set as the entry
// step sets it. Returns whether the routine ended the program.
bool run_routine(sim::Machine& machine, const std::function<void()>& routine);

// Interrupt calls of a run with this number and AX, in order.
std::vector<sim::TraceEvent> calls(const sim::Machine& machine, u8 number, u16 ax);

}  // namespace testing_support
