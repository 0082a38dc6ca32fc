#pragma once
// One video BIOS call with these registers. The viewer judges what a call did
// only from the BIOS data area afterwards, so nothing comes back.

#include "platform/platform.h"

namespace viewer {

[[gnu::always_inline]] inline void video_bios(u16 ax, u16 bx = 0, u16 cx = 0, u16 dx = 0) {
    platform::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    platform::int10(r);
}

}  // namespace viewer
