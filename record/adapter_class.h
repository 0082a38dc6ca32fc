#pragma once
// What the fields of the record say about the adapter. There is no adapter
// enumeration: each class is a test on what detection stored.

#include "record/bios_data.h"
#include "record/viewer_state.h"

namespace viewer {

// The BIOS answered the font query at entry and the EGA or VGA is the
// active display: ega_rows holds its row count.
inline bool is_ega_active() { return state().ega_rows != 0; }
// The display combination call answered 1Ah (vga_present holds it).
inline bool is_vga() { return state().vga_present != 0; }
// The retrace bit that moved in the Hercules test.
inline bool is_hercules() { return state().retrace_mask == HERCULES_RETRACE; }
// A monochrome display: MDA, Hercules, or an EGA/VGA in a monochrome mode.
inline bool is_mono_port() { return state().crtc_port == MONO_CRTC; }

}  // namespace viewer
