// Sound code, checked against a stack budget that nothing meets.
#include "platform/platform.h"
#include "run/viewer_main.h"

namespace viewer {

void viewer_main(u16 entry_ds) {
    platform::Regs r;
    r.ax = 0x4800;
    r.bx = entry_ds;
    platform::int21(r);
    platform::disable_interrupts();
    platform::switch_stack(r.ax, 0x0400);
    platform::enable_interrupts();
    platform::terminate(0);
}

}  // namespace viewer
