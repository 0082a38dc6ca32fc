// A stand-in for the viewer core that uses every platform service once and
// leaves what it saw in memory, for the test to compare with what the
// simulated PC did. Built like the core, for real mode only.

#include "tests/dos_image/probe/probe_layout.h"
#include "platform/platform.h"
#include "run/viewer_main.h"

namespace viewer {

namespace {

using namespace platform;
using namespace probe;

// The switch happens two calls deep, so frames must move with the stack.
[[gnu::noinline]] u16 allocate_and_switch(u16 psp) {
    Regs r;
    r.ax = 0x4A00;
    r.es = psp;
    r.bx = PROGRAM_PARAGRAPHS;
    int21(r);
    r = {};
    r.ax = 0x4800;
    r.bx = BLOCK_PARAGRAPHS;
    int21(r);
    disable_interrupts();
    switch_stack(r.ax, STACK_TOP);
    enable_interrupts();
    return r.ax;
}

[[gnu::noinline]] void refused_allocation(u16 block) {
    Regs r;
    r.ax = 0x4800;
    r.bx = 0xFFFF;
    int21(r);
    poke16(block, REFUSED_AX, r.ax);
    poke16(block, REFUSED_BX, r.bx);
    poke8(block, REFUSED_CARRY, r.carry);
}

[[gnu::noinline]] void every_register(u16 block) {
    Regs r;
    r.ax = TOOL_QUERY;
    r.bx = 0x1111;
    r.cx = 0x2222;
    r.dx = 0x33FF;
    r.si = 0x4444;
    r.di = 0x5555;
    r.bp = 0x6666;
    r.ds = 0x7777;
    r.es = 0x8888;
    r.carry = true;
    int16(r);
    poke16(block, TOOL_BX, r.bx);
    poke16(block, TOOL_CX, r.cx);
    poke16(block, TOOL_DX, r.dx);
    poke16(block, TOOL_BP, r.bp);
    poke16(block, TOOL_DS, r.ds);
    poke16(block, TOOL_ES, r.es);
    poke8(block, TOOL_CARRY, r.carry);
}

[[gnu::noinline]] void memory(u16 block) {
    poke8(block, BYTES, 0x12);
    poke16(block, BYTES + 1, 0x5634);
    poke16(block, BYTES + 3, static_cast<u16>(peek16(block, BYTES + 1) + peek8(block, BYTES)));
    fill_words(block, FILLED, 0xA5C3, 3);
    move_words(block, MOVED, block, BYTES, 3);
    // A fill and a copy of the compiler's own, through the runtime's memset
    // and memcpy, in the viewer's segment: the copy is of its first bytes.
    u16 count = peek8(block, BYTES);
    __builtin_memset(reinterpret_cast<u8*>(static_cast<u32>(DS_FILLED)), 0x5A, count);
    __builtin_memcpy(reinterpret_cast<u8*>(static_cast<u32>(DS_COPIED)), reinterpret_cast<u8*>(static_cast<u32>(0)), count);
}

[[gnu::noinline]] void ports(u16 block) {
    out8(0x03C8, 0x07);
    io_delay();
    out16(0x03C4, 0x0F02);
    poke8(block, PORT_READ, in8(0x03CC));
    poke16(block, VIEWER_SEGMENT, viewer_segment());
}

}  // namespace

void viewer_main(u16 entry_ds) {
    u16 block = allocate_and_switch(entry_ds);
    refused_allocation(block);
    every_register(block);
    memory(block);
    ports(block);
    terminate(EXIT_CODE);
}

}  // namespace viewer
