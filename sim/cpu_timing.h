#pragma once
// How long an instruction takes on the slowest PC a screen file runs on, an
// IBM XT's 8088 at 4.77 MHz: ordinary 8088 code takes about 15 cycles an
// instruction (the 8-bit bus takes 4 cycles a byte fetched: about 0.3
// million instructions a second), and each iteration of a REP string
// instruction its own count from Intel's tables. The emulated run at 8088
// speed and the XT timing benchmark both take it from here.

#include "platform/types.h"
#include "sim/clock.h"

namespace sim {

// How fast the emulated processor runs: instructions take no time (fast),
// or the time they take on an 8088.
enum class CpuSpeed { fast, i8088 };

// The string instructions that a REP repeats.
enum class StringKind { movsb, movsw, stosb, stosw, other, count };

inline constexpr unsigned CYCLES_PER_INSTRUCTION = 15;
inline constexpr unsigned CYCLES_PER_ITERATION[] = {17, 25, 10, 14, 22};  // StringKind's order
// The 8088's clock is the 14.31818 MHz crystal divided by 3.
inline constexpr double XT_CLOCK_HZ = 14'318'180.0 / 3;
inline constexpr Clock::Picoseconds XT_CYCLE = Clock::TICK * 3 / 786'432;

constexpr bool is_rep_prefix(u8 opcode) { return opcode == 0xF3 || opcode == 0xF2; }
constexpr bool is_string_instruction(u8 opcode) {
    return (opcode >= 0xA4 && opcode <= 0xA7) || (opcode >= 0xAA && opcode <= 0xAF);
}
constexpr StringKind string_kind(u8 opcode) {
    switch (opcode) {
    case 0xA4: return StringKind::movsb;
    case 0xA5: return StringKind::movsw;
    case 0xAA: return StringKind::stosb;
    case 0xAB: return StringKind::stosw;
    default: return StringKind::other;
    }
}

// The cycles of the instruction whose first two bytes these are, CX holding
// the count a REP repeats.
constexpr unsigned long long instruction_cycles(u8 first, u8 second, u16 cx) {
    if (!is_rep_prefix(first) || !is_string_instruction(second)) return CYCLES_PER_INSTRUCTION;
    return CYCLES_PER_INSTRUCTION + 1ull * cx * CYCLES_PER_ITERATION[static_cast<unsigned>(string_kind(second))];
}

}  // namespace sim
