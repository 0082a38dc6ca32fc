#pragma once
// The real-mode side of the platform layer, against which the build's core
// guard compiles every core source as 16-bit code (-m16, 386 or later), so
// that the core stays freestanding real-mode code. No image is linked from it:
// screen files carry the 8086 viewer (platform/dos86), which holds the same
// conventions. DS and ES always hold the viewer's segment and SS the
// stack's; FS is free for one-off accesses to other segments. Everything here
// is inlined, so the registers of an interrupt never live in memory: the
// stack is in another segment than DS and no pointer to it may escape.

namespace platform {

// Entry points of a real-mode runtime, each with its own use of the
// registers: only the instructions below call them, by these names. The
// interrupt entries take and
// return the registers packed two to a 32-bit register: EAX = BP:AX,
// EBX = DS:BX, ECX = ES:CX, EDX = flags:DX (carry in bit 16), ESI, EDI.
extern "C" {
void dos_int10();
void dos_int16();
void dos_int1a();
void dos_int21();
void dos_switch_stack();
}

#define VITRINE_DOS_INTERRUPT(routine)                                                                                 \
    u32 a = r.ax | static_cast<u32>(r.bp) << 16;                                                                      \
    u32 b = r.bx | static_cast<u32>(r.ds) << 16;                                                                      \
    u32 c = r.cx | static_cast<u32>(r.es) << 16;                                                                      \
    u32 d = r.dx | static_cast<u32>(r.carry) << 16;                                                                   \
    u32 si = r.si, di = r.di;                                                                                          \
    asm volatile("calll " #routine : "+a"(a), "+b"(b), "+c"(c), "+d"(d), "+S"(si), "+D"(di) : : "memory", "cc");       \
    r.ax = static_cast<u16>(a);                                                                                        \
    r.bp = static_cast<u16>(a >> 16);                                                                                  \
    r.bx = static_cast<u16>(b);                                                                                        \
    r.ds = static_cast<u16>(b >> 16);                                                                                  \
    r.cx = static_cast<u16>(c);                                                                                        \
    r.es = static_cast<u16>(c >> 16);                                                                                  \
    r.dx = static_cast<u16>(d);                                                                                        \
    r.carry = (d >> 16) & 1;                                                                                           \
    r.si = static_cast<u16>(si);                                                                                       \
    r.di = static_cast<u16>(di)

[[gnu::always_inline]] inline void int10(Regs& r) { VITRINE_DOS_INTERRUPT(dos_int10); }
[[gnu::always_inline]] inline void int16(Regs& r) { VITRINE_DOS_INTERRUPT(dos_int16); }
[[gnu::always_inline]] inline void int1a(Regs& r) { VITRINE_DOS_INTERRUPT(dos_int1a); }
[[gnu::always_inline]] inline void int21(Regs& r) { VITRINE_DOS_INTERRUPT(dos_int21); }

#undef VITRINE_DOS_INTERRUPT

[[gnu::always_inline]] inline u8 in8(u16 port) {
    u8 value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

inline bool poll_port(u16 port, u8 mask, u8 wanted, u16 reads) {
    for (; reads != 0; --reads)
        if ((in8(port) & mask) == wanted) return true;
    return false;
}

[[gnu::always_inline]] inline void out8(u16 port, u8 value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }

[[gnu::always_inline]] inline void out16(u16 port, u16 value) {
    asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port));
}

// Two short jumps flush the prefetch queue: the settling time that older
// adapters need between register accesses, without touching a port.
[[gnu::always_inline]] inline void io_delay() { asm volatile("jmp 1f\n1:\n\tjmp 2f\n2:"); }

[[gnu::always_inline]] inline void disable_interrupts() { asm volatile("cli" : : : "memory"); }
[[gnu::always_inline]] inline void enable_interrupts() { asm volatile("sti" : : : "memory"); }

[[gnu::always_inline]] inline u8 peek8(u16 seg, u16 off) {
    u8 value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %b0" : "=q"(value) : "r"(seg), "r"(static_cast<u32>(off)) : "memory");
    return value;
}

[[gnu::always_inline]] inline u16 peek16(u16 seg, u16 off) {
    u16 value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %w0" : "=r"(value) : "r"(seg), "r"(static_cast<u32>(off)) : "memory");
    return value;
}

[[gnu::always_inline]] inline void poke8(u16 seg, u16 off, u8 value) {
    asm volatile("movw %w0, %%fs\n\tmovb %b2, %%fs:(%k1)" : : "r"(seg), "r"(static_cast<u32>(off)), "q"(value) : "memory");
}

[[gnu::always_inline]] inline void poke16(u16 seg, u16 off, u16 value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w2, %%fs:(%k1)" : : "r"(seg), "r"(static_cast<u32>(off)), "r"(value) : "memory");
}

// 16-bit string instructions: offsets wrap within the segment as on the host.
[[gnu::always_inline]] inline void fill_words(u16 seg, u16 off, u16 value, u16 count) {
    u32 di = off, cx = count;
    asm volatile("movw %w2, %%es\n\trep stosw\n\tpushw %%ds\n\tpopw %%es"
                 : "+D"(di), "+c"(cx)
                 : "r"(seg), "a"(value)
                 : "memory");
}

[[gnu::always_inline]] inline void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count) {
    u32 di = dst_off, si = src_off, cx = count;
    asm volatile("movw %w3, %%es\n\tmovw %w4, %%fs\n\trep movsw %%fs:(%%si), %%es:(%%di)\n\tpushw %%ds\n\tpopw %%es"
                 : "+D"(di), "+S"(si), "+c"(cx)
                 : "r"(dst_seg), "r"(src_seg)
                 : "memory");
}

[[gnu::always_inline]] inline u16 viewer_segment() {
    u16 seg;
    asm("movw %%ds, %w0" : "=r"(seg));
    return seg;
}

// The frames on the entry stack move with it, so the caller returns on the
// new stack. Called with interrupts disabled.
[[gnu::always_inline]] inline void switch_stack(u16 seg, u16 sp) {
    u32 a = seg, d = sp;
    asm volatile("calll dos_switch_stack" : "+a"(a), "+d"(d) : : "ecx", "esi", "edi", "memory", "cc");
}

[[noreturn, gnu::always_inline]] inline void terminate(u8 code) {
    Regs r;
    r.ax = make_word(0x4C, code);
    int21(r);
    __builtin_unreachable();
}

template <class T> T& at_viewer_offset(u16 offset) {
    return *reinterpret_cast<T*>(static_cast<u32>(offset));
}

}  // namespace platform
