#pragma once
// The check that the stored screen's VESA mode can be set on this machine.

namespace viewer {

// Leaves ScreenHeader vesa_mode as it is when the VBE controller lists the
// mode and its mode information marks it supported; writes 0 otherwise.
void check_vesa_mode();

}  // namespace viewer
