#include "exit/exit.h"

#include "record/viewer_state.h"

namespace viewer {

void disable_ctrl_break() {
    platform::Regs r;
    r.ax = 0x3300;
    platform::int21(r);
    state().saved_break = low_byte(r.dx);
    r = {};
    r.ax = 0x3301;
    r.dx = 0;
    platform::int21(r);
}

void exit_program() {
    platform::Regs r;
    r.ax = 0x3301;
    r.dx = state().saved_break;
    platform::int21(r);
    end_run();
}

void end_run() { platform::terminate(state().exit_code); }

}  // namespace viewer
