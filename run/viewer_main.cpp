#include "run/viewer_main.h"

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "modes/mode_selection.h"
#include "modes/mode_set.h"
#include "exit/exit.h"
#include "run/memory.h"
#include "run/options.h"
#include "run/playback.h"
#include "record/extension.h"
#include "record/viewer_state.h"
#include "run/waiting.h"
#include "screen/fonts.h"
#include "screen/palette.h"

namespace viewer {

void viewer_main(u16 entry_ds) {
    state().psp_seg = entry_ds;
    setup_memory();
    capture_entry_state();
    if (save_entry_palette()) save_entry_fonts();
    parse_options();
    disable_ctrl_break();
    select_screen_mode();
    if (!plays() || play_stream()) wait_for_exit();
    if (state().leave_screen == 0) restore_display();
    cursor_to_bottom();
    restore_cursor_shape();
    exit_program();
}

}  // namespace viewer
