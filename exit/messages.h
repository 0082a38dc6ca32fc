#pragma once
// Messages on the way out: the program-name prefix, the texts of the record,
// and the composed geometry message.

#include "platform/platform.h"

namespace viewer {

// Prints the '$'-terminated text at seg:offset.
void print_message(u16 seg, u16 offset);
void print_program_name();
// Offset of the program's full path in the environment, which DOS 3.0 and
// later put behind its strings; 0 when the end of the strings is not found
// within the segment.
u16 program_path_offset(u16 environment);
// Writes value's decimal digits into the record bytes just before position
// and returns the position of the first digit.
u16 put_decimal(u16 value, u16 position);

// "Screen requires " and the adapter text, exit code 255.
[[noreturn]] void refuse_adapter(u16 adapter_text);
// "Screen requires CxR color resolution (BIOS mode MMh)", exit code 255.
[[noreturn]] void refuse_geometry();

}  // namespace viewer
