// A routine that calls itself: its stack use has no bound.
#include "platform/platform.h"
#include "run/viewer_main.h"

namespace viewer {

[[gnu::noinline]] u16 depth(u16 n) {
    platform::out8(0x80, low_byte(n));
    if (n == 0) return 0;
    return static_cast<u16>(depth(static_cast<u16>(n - 1)) * 3 + platform::in8(0x80));
}

void viewer_main(u16 entry_ds) { platform::terminate(low_byte(depth(entry_ds))); }

}  // namespace viewer
