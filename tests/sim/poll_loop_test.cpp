// The viewer's poll of a status port under emulation: the turns that would
// read the value the last read gave pass at once. A run that traces every
// read (and so polls turn by turn) and one that does not end at the same
// time with the same count left in CX, at either processor speed.

#include <gtest/gtest.h>

#include "sim/emulated_run.h"
#include "support/viewer_runs.h"
#include "writer/layout.h"

using namespace testing_support;

namespace {

constexpr u16 START_UP = 0x014C;

// Waits for the VGA's retrace to begin, then for it to end, as wait_status
// polls, and exits with CX in the trace.
const std::vector<u8> RETRACE_WAIT = {
    0xBA, 0xDA, 0x03,  // mov dx, 3DAh
    0xB3, 0x08,        // mov bl, 8
    0xB7, 0x08,        // mov bh, 8
    0xB9, 0xFF, 0xFF,  // mov cx, FFFFh
    0xEC,              // in al, dx
    0x20, 0xD8,        // and al, bl
    0x38, 0xF8,        // cmp al, bh
    0x74, 0x02,        // je +2
    0xE2, 0xF7,        // loop the in
    0xB7, 0x00,        // mov bh, 0
    0xEC, 0x20, 0xD8, 0x38, 0xF8, 0x74, 0x02, 0xE2, 0xF7,
    0xB8, 0x00, 0x4C,  // mov ax, 4C00h
    0xCD, 0x21,        // int 21h
};

struct Ended {
    sim::Clock::Picoseconds time;
    u16 cx;
    unsigned long long instructions;
};

class InstructionCount : public sim::InstructionWatch {
public:
    void before(const sim::InstructionAt&, sim::Machine&) override { ++instructions; }
    unsigned long long instructions = 0;
};

Ended run(sim::CpuSpeed cpu, sim::TraceDetail trace) {
    std::vector<u8> file = text_screen_file();
    std::copy(RETRACE_WAIT.begin(), RETRACE_WAIT.end(),
              file.begin() + static_cast<std::ptrdiff_t>(writer::SEGMENT_FILE_OFFSET + START_UP));
    sim::MachineConfig config;
    config.cpu = cpu;
    config.trace = trace;
    auto machine = loaded_machine(file, "", config);
    InstructionCount count;
    sim::run_emulated_watched(*machine, count);
    const std::vector<sim::TraceEvent> exits = calls(*machine, 0x21, 0x4C00);
    EXPECT_EQ(exits.size(), 1u);
    return {machine->clock().now(), exits.empty() ? u16(0) : exits.front().in.cx, count.instructions};
}

TEST(PollLoop, RepeatedReadsPassAtOnceWithTheTimeAndCountOfTheirTurns) {
    for (const sim::CpuSpeed cpu : {sim::CpuSpeed::fast, sim::CpuSpeed::i8088}) {
        const Ended turn_by_turn = run(cpu, sim::TraceDetail::all), passed = run(cpu, sim::TraceDetail::calls);
        EXPECT_EQ(passed.time, turn_by_turn.time);
        EXPECT_EQ(passed.cx, turn_by_turn.cx);
        EXPECT_LT(passed.cx, 0xFFFF - 100);  // the retrace took turns to come
        EXPECT_LT(passed.instructions * 20, turn_by_turn.instructions);
    }
}

}  // namespace
