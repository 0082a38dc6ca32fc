#pragma once
// One stored row's codes, decoded by the viewer's rule: the core's decoder
// and the reader of screen files both take rows through this, so that the
// two cannot come to disagree on where a row ends.
//
// A template, not a routine: the core's routines take no byte source, and
// each caller has its own way to the bytes (the core reads the loaded image
// through the platform and writes the WorkArea, the reader takes a file in
// memory within its bounds). Instantiated inside each caller with lambdas
// over its locals, it stays inline code: nothing the freestanding core
// cannot carry, and no pointer that outlives the caller.

#include "platform/types.h"
#include "record/run_code.h"

namespace viewer {

// Decodes the codes of a row of `length` bytes. `next(code)` sets the next
// code byte and is false when the data has ended; `put(value, count, run)`
// takes each output run, a literal as a run of one. The end test follows
// each code, so a row takes at least one, and a run may carry past its end.
// False when the data ended first.
template <class Next, class Put> bool decode_row_codes(u32 length, Next&& next, Put&& put) {
    u32 made = 0;
    do {
        u8 code = 0;
        if (!next(code)) return false;
        const bool run = is_run_code(code);
        const u8 count = run ? run_count(code) : 1;
        if (run && !next(code)) return false;
        put(code, count, run);
        made += count;
    } while (made < length);
    return true;
}

}  // namespace viewer
