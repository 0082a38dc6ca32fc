// A whole run of the viewer on the simulated PC: any file, any command tail,
// any preset with one of a few odd knobs, with keys typed whenever it waits
// for one. A run may fail (DOS refuses the file, the viewer is stuck) but
// only with a RunError, and never by writing memory that is not its own.
//
// Input: a byte that picks the preset; a byte whose low five bits give the
// tail's length and whose top three pick a knob; the tail; then the file.

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "sim/machine.h"
#include "sim/run_error.h"
#include "machine_knobs.h"
#include "targets.h"

namespace fuzz {

namespace {

constexpr std::array<sim::Key, 5> KEYS = {sim::ENTER_KEY, sim::letter_key('Y'), sim::letter_key('1'),
                                          sim::ESC_KEY, sim::CTRL_C_KEY};
// Enough for /T60 and a few waits; longer runs end as stuck, quickly.
constexpr u32 TICK_BUDGET = 3000;

}  // namespace

void apply_knob(sim::VideoConfig& video, u8 knob) {
    switch (knob) {
    case 1: video.entry.rows = 43; break;
    case 2: video.entry.rows = 50; break;
    case 3: video.ega_inactive = true; break;
    case 4: video.vbe.mode(0x109).settable = false; break;
    case 5: video.entry.mode = 1; break;
    case 6: video.entry.mode = 7; break;
    case 7: video.extended_mode_call = 0x0070; break;
    default: break;
    }
}

bool whole_run(Input input) {
    if (input.size() < 2) return false;
    const std::size_t tail_length = std::min<std::size_t>(input[1] & 0x1F, input.size() - 2);
    const std::string tail(input.begin() + 2, input.begin() + 2 + static_cast<std::ptrdiff_t>(tail_length));
    const Input file = input.subspan(2 + tail_length);

    const std::vector<std::string>& presets = sim::video_preset_names();
    sim::MachineConfig config;
    config.video = sim::video_preset(presets[input[0] % presets.size()]);
    apply_knob(config.video, input[1] >> 5);
    config.tick_budget = TICK_BUDGET;
    std::unique_ptr<sim::Machine> machine;
    try {
        machine = std::make_unique<sim::Machine>(config);
    } catch (const std::invalid_argument&) {
        return false;  // a knob this preset's hardware cannot have
    }
    std::size_t typed = 0;
    machine->keyboard().set_wait_hook([&] {
        if (typed == KEYS.size()) return false;
        machine->keyboard().type(KEYS[typed++]);
        return true;
    });
    try {
        machine->load(file, tail);
        machine->run();
    } catch (const sim::MemoryGuardError& error) {
        // A stored record of the fuzzer's making may point the viewer's
        // reads anywhere; its writes never leave its own memory.
        if (error.access() == sim::MemoryGuardError::Access::write) fail(error.what());
        require_one_line(error);
        return false;
    } catch (const sim::RunError& error) {
        require_one_line(error);
        return false;
    }
    require(machine->terminated(), "the run returned without terminating");
    return true;
}

}  // namespace fuzz
