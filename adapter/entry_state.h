#pragma once
// What the viewer finds on the display at entry, and the fields that follow
// every later mode change.

namespace viewer {

// Runs once at start-up: records the entry display state, classifies the
// adapter, checks the stored VESA mode and asks the resident capture tool.
void capture_entry_state();
// Brings the current-mode fields up to date from the BIOS data area.
void refresh_current_mode();
// Sets vga_alpha_mode from the graphics controller (meaningful on a VGA).
void check_text_mode();

}  // namespace viewer
