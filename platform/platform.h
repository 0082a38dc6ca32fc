#pragma once
// The only door from the viewer core to DOS, the BIOS, I/O ports and memory.
// Each build defines these inline: the host build on the simulated PC, the
// DOS build with real-mode instructions.

#include "platform/types.h"

namespace platform {

// Registers passed to and returned by a software interrupt.
struct Regs {
    u16 ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, ds = 0, es = 0;
    bool carry = false;
};

void int10(Regs& r);
void int16(Regs& r);
void int1a(Regs& r);
void int21(Regs& r);

u8 in8(u16 port);
// Reads the port until its bits under `mask` read as `wanted`, at most
// `reads` times; whether they did. The loop is the platform's: the
// simulated PC passes at once the reads that it knows give the same value.
bool poll_port(u16 port, u8 mask, u8 wanted, u16 reads);
void out8(u16 port, u8 value);
void out16(u16 port, u16 value);  // low byte to port, high byte to port + 1
void io_delay();
void disable_interrupts();
void enable_interrupts();

u8 peek8(u16 seg, u16 off);
u16 peek16(u16 seg, u16 off);
void poke8(u16 seg, u16 off, u8 value);
void poke16(u16 seg, u16 off, u16 value);
void fill_words(u16 seg, u16 off, u16 value, u16 count);
void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count);

u16 viewer_segment();
void switch_stack(u16 seg, u16 sp);
[[noreturn]] void terminate(u8 code);

// The object of type T at a fixed offset of the viewer's own segment.
template <class T> T& at_viewer_offset(u16 offset);

}  // namespace platform

#if defined(VITRINE_DOS)
#include "platform/dos/platform_dos.h"
#else
#include "platform/host/platform_host.h"
#endif
