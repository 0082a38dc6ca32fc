#pragma once
// The registers that each interrupt call of the viewer defines: what the
// call reads, and what the viewer reads of its answer. The C++ build zeroes
// every register a call does not read and the 8086 viewer leaves whatever
// it held, so two builds' traces are compared on these alone.

#include <string>

#include "sim/trace.h"

namespace testing_support {

// Registers by the byte: a mask of the parts below.
enum Part : unsigned {
    AL = 1u << 0, AH = 1u << 1, BL = 1u << 2, BH = 1u << 3, CL = 1u << 4, CH = 1u << 5, DL = 1u << 6,
    DH = 1u << 7, SI = 1u << 8, DI = 1u << 9, BP = 1u << 10, DS = 1u << 11, ES = 1u << 12, CARRY = 1u << 13,
    AX = AL | AH, BX = BL | BH, CX = CL | CH, DX = DL | DH,
};

struct DefinedRegisters {
    unsigned in = 0;
    unsigned out = 0;
};

// For the call as made (its number and input registers). `extended_mode_call`
// is the AX that the simulated BIOS takes as a mode set with the mode in BL,
// 0 for none.
DefinedRegisters defined_registers(u8 number, const platform::Regs& in, u16 extended_mode_call);

// The event with every register that its call does not define as 0.
sim::TraceEvent defined_event(sim::TraceEvent event, u16 extended_mode_call);
// The trace of such events.
std::string defined_trace(const sim::Trace& trace, u16 extended_mode_call);
// The same of a trace as `show --trace` writes it.
std::string defined_trace_text(const std::string& text, u16 extended_mode_call);

}  // namespace testing_support
