#pragma once
// libx86emu's header, less the type names it defines as macros: the
// simulator has its own u8, u16 and u32.

#include <x86emu.h>

#undef u8
#undef u16
#undef u32
#undef u64
#undef s8
#undef s16
#undef s32
#undef s64
