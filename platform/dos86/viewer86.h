#pragma once
// The 8086 viewer as nasm assembled it (platform/dos86/viewer.asm), for the
// writer to place and the tests to check.
//
// The region covers offsets 0000h-0FBFh of the viewer's segment: the entry
// jump, the record's place 0003h-014Bh (zeros here: the writer stores the
// record), the code from 014Ch. The module is the code that only tall
// pieces, iCE screens and played files need; the writer puts it after their
// data, on the paragraph that the header's module_paragraph names.

#include <span>
#include <string_view>

#include "platform/types.h"

namespace viewer86 {

std::span<const u8> viewer86_region();
std::span<const u8> viewer86_module();
// The code that only played files need, which follows the module in them
// (its labels are the module segment's).
std::span<const u8> viewer86_playback();

// A label of the assembly: in the region (a segment offset) or the module
// (an offset in its own segment).
struct Viewer86Label {
    std::string_view name;
    bool in_module;
    u16 offset;
};
std::span<const Viewer86Label> viewer86_labels();

// A constant of the assembly (layout.inc, made from the core's headers, and
// the families' equates).
struct Viewer86Constant {
    std::string_view name;
    u32 value;
};
std::span<const Viewer86Constant> viewer86_constants();

// Where the instructions end: the region's code runs from 014Ch to
// VIEWER86_CODE_END, the module's from 0 to its size less the padding byte
// at its end.
extern const u16 VIEWER86_CODE_END;

}  // namespace viewer86
