#pragma once
// Mode changes in both directions, always in the dark: the stored screen's
// mode, and the entry mode and geometry at the end.

namespace viewer {

void set_screen_mode();
void restore_entry_mode();
void restore_display();

}  // namespace viewer
