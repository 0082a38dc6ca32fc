// Passes the address of a local: read through DS, it would miss the stack.
#include "platform/platform.h"
#include "run/viewer_main.h"

namespace viewer {

[[gnu::noinline]] u8 sum(const u8* bytes) { return static_cast<u8>(bytes[0] + bytes[1]); }

void viewer_main(u16 entry_ds) {
    u8 pair[2] = {low_byte(entry_ds), high_byte(entry_ds)};
    platform::terminate(sum(pair));
}

}  // namespace viewer
