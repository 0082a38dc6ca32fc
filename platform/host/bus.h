#pragma once
// What the host build of the viewer core reaches on the simulated PC that is
// running it. Kept free of standard headers: the core includes it.

#include "platform/types.h"

namespace platform { struct Regs; }

namespace sim {

void interrupt(u8 number, platform::Regs& r);
u8 port_in(u16 port);
void port_out(u16 port, u8 value);
void io_delay();
void set_interrupts(bool enabled);
u8 read8(u16 seg, u16 off);
void write8(u16 seg, u16 off, u8 value);
void fill_words(u16 seg, u16 off, u16 value, u16 count);
void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count);
u16 code_segment();
u8* linear(u16 seg, u16 off);
void switch_stack(u16 seg, u16 sp);
[[noreturn]] void terminate(u8 code);

}  // namespace sim
