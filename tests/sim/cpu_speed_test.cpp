// The emulated processor's speed: at 8088 speed each instruction takes the
// XT's time (15 cycles, a REP string instruction its iterations more), so a
// run takes longer in simulated time by exactly that; fast takes none.

#include <gtest/gtest.h>

#include "sim/emulated_run.h"
#include "support/viewer_runs.h"
#include "writer/layout.h"

using namespace testing_support;

namespace {

constexpr u16 START_UP = 0x014C;

// A loop of 1,000 turns, a REP STOSB of 100 bytes into the PSP, then exit.
const std::vector<u8> CODE = {
    0xB9, 0xE8, 0x03,  // mov cx, 1000
    0xE2, 0xFE,        // loop $
    0xB9, 0x64, 0x00,  // mov cx, 100
    0xBF, 0x80, 0x00,  // mov di, 80h
    0xF3, 0xAA,        // rep stosb
    0xB8, 0x00, 0x4C,  // mov ax, 4C00h
    0xCD, 0x21,        // int 21h
};

class InstructionCount : public sim::InstructionWatch {
public:
    void before(const sim::InstructionAt&, sim::Machine&) override { ++instructions; }
    unsigned long long instructions = 0;
};

struct Timed {
    sim::Clock::Picoseconds end;
    unsigned long long instructions;
};

// Waits on the tick word for 18 ticks, then exits.
const std::vector<u8> TICK_WAIT = {
    0xB8, 0x40, 0x00,              // mov ax, 40h
    0x8E, 0xD8,                    // mov ds, ax
    0x8B, 0x1E, 0x6C, 0x00,        // mov bx, [6Ch]
    0x83, 0xC3, 0x12,              // add bx, 18
    0x39, 0x1E, 0x6C, 0x00,        // cmp [6Ch], bx
    0x75, 0xFA,                    // jne the cmp
    0xB8, 0x00, 0x4C,              // mov ax, 4C00h
    0xCD, 0x21,                    // int 21h
};

Timed run_at(sim::CpuSpeed cpu, const std::vector<u8>& code = CODE) {
    std::vector<u8> file = text_screen_file();
    std::copy(code.begin(), code.end(), file.begin() + static_cast<std::ptrdiff_t>(writer::SEGMENT_FILE_OFFSET + START_UP));
    sim::MachineConfig config;
    config.cpu = cpu;
    auto machine = loaded_machine(file, "", config);
    InstructionCount count;
    sim::run_emulated_watched(*machine, count);
    return {machine->clock().now(), count.instructions};
}

unsigned long long ticks_of(sim::Clock::Picoseconds time) { return time / sim::Clock::TICK; }

TEST(CpuSpeed, An8088TakesItsCyclesForEachInstruction) {
    const Timed fast = run_at(sim::CpuSpeed::fast), slow = run_at(sim::CpuSpeed::i8088);
    ASSERT_EQ(fast.instructions, slow.instructions);
    EXPECT_GT(fast.instructions, 1006u);
    const unsigned long long cycles = fast.instructions * sim::CYCLES_PER_INSTRUCTION + 100 * 10;
    EXPECT_EQ(slow.end - fast.end, cycles * sim::XT_CYCLE);
    // The 1,000 turns alone take about 3 ms on an XT.
    EXPECT_GT(slow.end - fast.end, 3'000'000'000ull);
}

// A loop that only looks at the tick count between its own instructions is
// waiting for the next tick at either speed: the clock goes straight there.
TEST(CpuSpeed, ALoopOnTheTickWordStillSkipsToTheTick) {
    for (const sim::CpuSpeed cpu : {sim::CpuSpeed::fast, sim::CpuSpeed::i8088}) {
        const Timed wait = run_at(cpu, TICK_WAIT);
        EXPECT_EQ(ticks_of(wait.end), 18u);
        EXPECT_LT(wait.instructions, 200u);
    }
}

}  // namespace
