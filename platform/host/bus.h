#pragma once
// What the host build of the viewer core reaches on the simulated PC that is
// running it. Kept free of standard headers: the core includes it.

#include "platform/types.h"

namespace platform { struct Regs; }

namespace sim {

void interrupt(u8 number, platform::Regs& r);

// The running machine's last port read while the value it gave is known to
// stay (until the time `until`, in picoseconds): a poll that repeats it
// takes its time and gets that value here, without a call into the
// simulated PC, as polls come hundreds of thousands a run.
struct SteadyRead {
    u32 port;
    u8 value;
    unsigned long long until, step;
    unsigned long long* now;
};
constinit extern thread_local SteadyRead* steady_read;
u8 port_read(u16 port);
bool poll_port(u16 port, u8 mask, u8 wanted, u16 reads);

// Under libFuzzer's coverage the harness stays out of the code under test,
// where each of its comparisons would be traced.
#if defined(__has_feature)
#if __has_feature(coverage_sanitizer)
#define VITRINE_POLLS_IN_THE_MACHINE
#endif
#endif

inline u8 port_in(u16 port) {
#if !defined(VITRINE_POLLS_IN_THE_MACHINE)
    SteadyRead* steady = steady_read;
    if (steady && port == steady->port && *steady->now + steady->step < steady->until) {
        *steady->now += steady->step;
        return steady->value;
    }
#endif
    return port_read(port);
}

void port_out(u16 port, u8 value);
void io_delay();
void set_interrupts(bool enabled);
u8 read8(u16 seg, u16 off);
void write8(u16 seg, u16 off, u8 value);
void fill_words(u16 seg, u16 off, u16 value, u16 count);
void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count);
u16 code_segment();
// The viewer's segment in the memory of the machine running on this thread.
constinit extern thread_local u8* viewer_segment_bytes;
void switch_stack(u16 seg, u16 sp);
[[noreturn]] void terminate(u8 code);

}  // namespace sim
