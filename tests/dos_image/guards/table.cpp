// A constant table: read-only data that would be read through DS from CS.
#include "platform/platform.h"
#include "run/viewer_main.h"

namespace viewer {

void viewer_main(u16 entry_ds) {
    static const u8 squares[] = {0, 1, 4, 9, 16, 25, 36, 49};
    platform::terminate(squares[entry_ds & 7]);
}

}  // namespace viewer
