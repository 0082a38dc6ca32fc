// Runs the host build of the viewer core on a Machine: the platform calls of
// the core land here, on the machine that runs on this thread.

#include "sim/native_run.h"

#include <fmt/format.h>

#include "platform/host/bus.h"
#include "sim/machine.h"
#include "sim/run_error.h"
#include "record/mz_header.h"
#include "run/viewer_main.h"

namespace sim {

namespace {

thread_local Machine* running = nullptr;

constexpr u16 PSP_PARAGRAPHS = 0x10;  // the load image follows the 256-byte PSP

// Thrown at termination and caught by the run; the core never sees it.
struct Terminated {};

class Running {
public:
    explicit Running(Machine& machine)
        : previous_(running), previous_bytes_(viewer_segment_bytes), previous_read_(steady_read) {
        running = &machine;
        viewer_segment_bytes = machine.memory().data(linear_address(machine.viewer_segment(), 0));
        steady_read = &machine.steady_read();
    }
    ~Running() {
        running = previous_;
        viewer_segment_bytes = previous_bytes_;
        steady_read = previous_read_;
    }

private:
    Machine* previous_;
    u8* previous_bytes_;
    SteadyRead* previous_read_;
};

}  // namespace

constinit thread_local u8* viewer_segment_bytes = nullptr;

constinit thread_local SteadyRead* steady_read = nullptr;

Machine& current_machine() {
    if (!running) throw RunError("no simulated PC is running on this thread");
    return *running;
}

bool run_as_viewer(Machine& machine, const std::function<void()>& routine) {
    Running guard(machine);
    try {
        routine();
    } catch (const Terminated&) {
        return true;
    }
    return false;
}

RunResult Machine::run() {
    // The host build stands in for the viewer at the entry point that every
    // screen file has; code elsewhere it cannot be.
    if (start_.cs != start_.psp + PSP_PARAGRAPHS + viewer::BANNER_SIZE / 16 || start_.ip != 0)
        throw RunError(fmt::format("the file starts at {:04X}:{:04X} of its image, where a screen file's viewer is not",
                                   static_cast<u16>(start_.cs - start_.psp - PSP_PARAGRAPHS), start_.ip));
    run_as_viewer(*this, [this] { viewer::viewer_main(start_.psp); });
    if (!terminated_) throw RunError("the viewer returned without terminating");
    return RunResult{dos_.exit_code(), dos_.console()};
}

void interrupt(u8 number, platform::Regs& r) {
    Machine& machine = current_machine();
    machine.interrupt(number, r);
    if (machine.terminated()) throw Terminated{};
}

u8 port_read(u16 port) { return current_machine().port_in(port); }
bool poll_port(u16 port, u8 mask, u8 wanted, u16 reads) { return current_machine().poll_port(port, mask, wanted, reads); }
void port_out(u16 port, u8 value) { current_machine().port_out(port, value); }
void io_delay() {}
void set_interrupts(bool enabled) { current_machine().set_interrupts(enabled); }
u8 read8(u16 seg, u16 off) { return current_machine().read8(linear_address(seg, off)); }
void write8(u16 seg, u16 off, u8 value) { current_machine().write8(linear_address(seg, off), value); }
void fill_words(u16 seg, u16 off, u16 value, u16 count) { current_machine().fill_words(seg, off, value, count); }
void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count) {
    current_machine().move_words(dst_seg, dst_off, src_seg, src_off, count);
}
u16 code_segment() { return current_machine().viewer_segment(); }
void switch_stack(u16 seg, u16 sp) { current_machine().switch_stack(seg, sp); }

void terminate(u8 code) {
    platform::Regs r;
    r.ax = make_word(0x4C, code);
    interrupt(0x21, r);
    throw RunError("DOS did not terminate the program");
}

}  // namespace sim
