#include "run/viewer_main.h"

#include "run/exit.h"
#include "run/memory.h"
#include "run/options.h"
#include "run/viewer_state.h"
#include "run/waiting.h"
#include "screen/screen_layout.h"

namespace viewer {

void viewer_main(u16 entry_ds) {
    state().psp_seg = entry_ds;
    setup_memory();
    locate_screen_data();
    parse_options();
    disable_ctrl_break();
    wait_for_exit();
    exit_program();
}

}  // namespace viewer
