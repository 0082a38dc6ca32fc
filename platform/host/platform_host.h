#pragma once
// Host build of the platform layer: every call goes to the simulated PC that
// is running the core on this thread.

#include "platform/host/bus.h"

namespace platform {

inline void int10(Regs& r) { sim::interrupt(0x10, r); }
inline void int16(Regs& r) { sim::interrupt(0x16, r); }
inline void int1a(Regs& r) { sim::interrupt(0x1A, r); }
inline void int21(Regs& r) { sim::interrupt(0x21, r); }

inline u8 in8(u16 port) { return sim::port_in(port); }
inline bool poll_port(u16 port, u8 mask, u8 wanted, u16 reads) { return sim::poll_port(port, mask, wanted, reads); }
inline void out8(u16 port, u8 value) { sim::port_out(port, value); }
inline void out16(u16 port, u16 value) {
    sim::port_out(port, low_byte(value));
    sim::port_out(static_cast<u16>(port + 1), high_byte(value));
}
inline void io_delay() { sim::io_delay(); }
inline void disable_interrupts() { sim::set_interrupts(false); }
inline void enable_interrupts() { sim::set_interrupts(true); }

inline u8 peek8(u16 seg, u16 off) { return sim::read8(seg, off); }
inline u16 peek16(u16 seg, u16 off) {
    return make_word(sim::read8(seg, static_cast<u16>(off + 1)), sim::read8(seg, off));
}
inline void poke8(u16 seg, u16 off, u8 value) { sim::write8(seg, off, value); }
inline void poke16(u16 seg, u16 off, u16 value) {
    sim::write8(seg, off, low_byte(value));
    sim::write8(seg, static_cast<u16>(off + 1), high_byte(value));
}
inline void fill_words(u16 seg, u16 off, u16 value, u16 count) { sim::fill_words(seg, off, value, count); }
inline void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count) {
    sim::move_words(dst_seg, dst_off, src_seg, src_off, count);
}

inline u16 viewer_segment() { return sim::code_segment(); }
inline void switch_stack(u16 seg, u16 sp) { sim::switch_stack(seg, sp); }
[[noreturn]] inline void terminate(u8 code) { sim::terminate(code); }

template <class T> T& at_viewer_offset(u16 offset) {
    return *reinterpret_cast<T*>(sim::viewer_segment_bytes + offset);
}

}  // namespace platform
