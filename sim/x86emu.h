#pragma once
// libx86emu's header, less the type names it defines as macros (the
// simulator has its own u8, u16 and u32), and the emulator's registers as
// the platform's calls take them.

#include <x86emu.h>

#undef u8
#undef u16
#undef u32
#undef u64
#undef s8
#undef s16
#undef s32
#undef s64

#include "platform/platform.h"

namespace sim {

inline platform::Regs registers_of(const x86emu_t* emu) {
    platform::Regs r;
    r.ax = emu->x86.R_AX;
    r.bx = emu->x86.R_BX;
    r.cx = emu->x86.R_CX;
    r.dx = emu->x86.R_DX;
    r.si = emu->x86.R_SI;
    r.di = emu->x86.R_DI;
    r.bp = emu->x86.R_BP;
    r.ds = emu->x86.R_DS;
    r.es = emu->x86.R_ES;
    r.carry = (emu->x86.R_FLG & F_CF) != 0;
    return r;
}

inline void set_registers(x86emu_t* emu, const platform::Regs& r) {
    emu->x86.R_AX = r.ax;
    emu->x86.R_BX = r.bx;
    emu->x86.R_CX = r.cx;
    emu->x86.R_DX = r.dx;
    emu->x86.R_SI = r.si;
    emu->x86.R_DI = r.di;
    emu->x86.R_BP = r.bp;
    x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, r.ds);
    x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, r.es);
    if (r.carry) emu->x86.R_FLG |= F_CF;
    else emu->x86.R_FLG &= ~F_CF;
}

}  // namespace sim
