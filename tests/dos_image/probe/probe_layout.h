#pragma once
// Where the platform probe leaves what it saw: offsets in its memory block,
// and in the viewer's segment for the compiler's own copies and fills.

#include "platform/types.h"

namespace probe {

constexpr u16 PROGRAM_PARAGRAPHS = 0x0800;
constexpr u16 BLOCK_PARAGRAPHS = 0x0100;
constexpr u16 STACK_TOP = 0x0400;
constexpr u16 TOOL_QUERY = 0x5441;
constexpr u8 EXIT_CODE = 0x5A;

constexpr u16 REFUSED_AX = 0x0400;
constexpr u16 REFUSED_BX = 0x0402;
constexpr u16 REFUSED_CARRY = 0x0404;
constexpr u16 TOOL_BX = 0x0410;
constexpr u16 TOOL_CX = 0x0412;
constexpr u16 TOOL_DX = 0x0414;
constexpr u16 TOOL_BP = 0x0416;
constexpr u16 TOOL_DS = 0x0418;
constexpr u16 TOOL_ES = 0x041A;
constexpr u16 TOOL_CARRY = 0x041C;
constexpr u16 BYTES = 0x0420;   // 12 34 56, then their sum word
constexpr u16 FILLED = 0x0430;  // three words C3 A5
constexpr u16 MOVED = 0x0440;   // the six bytes at BYTES
constexpr u16 PORT_READ = 0x0450;
constexpr u16 VIEWER_SEGMENT = 0x0452;

// In the viewer's segment, between the stub and the entry stack.
constexpr u16 DS_FILLED = 0x0200;
constexpr u16 DS_COPIED = 0x0300;

}  // namespace probe
