// A call through a pointer: an absolute code address and an indirect call.
#include "platform/platform.h"
#include "run/viewer_main.h"

namespace viewer {

[[gnu::noinline]] void ends_run() { platform::terminate(1); }
[[gnu::noinline]] void call(void (*routine)()) { routine(); }

void viewer_main(u16) {
    call(ends_run);
    platform::terminate(0);
}

}  // namespace viewer
