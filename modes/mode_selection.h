#pragma once
// Showing the stored screen on the adapter found, or refusing it.

namespace viewer {

void select_screen_mode();

}  // namespace viewer
