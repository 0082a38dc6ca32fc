// Channel 0 of the timer as the BIOS leaves it (mode 3, count 65,536): its
// count against simulated time through both halves of a tick, the latch
// command, and its accesses in the trace.

#include <gtest/gtest.h>

#include <string>

#include "sim/machine.h"

namespace {

using Picoseconds = sim::Clock::Picoseconds;

// The first moment at which that many periods of the 1.19 MHz input have
// passed since power-on.
Picoseconds after_periods(unsigned long long periods) { return (periods * sim::Clock::TICK + 65535) / 65536; }

void pass_to(sim::Machine& machine, Picoseconds time) { machine.clock().pass(time - machine.clock().now()); }

u16 read_count(sim::Machine& machine) {
    const u8 low = machine.port_in(sim::Timer::CHANNEL_0);
    return make_word(machine.port_in(sim::Timer::CHANNEL_0), low);
}

// Down by 2 a period from 65,536 (read as 0) at the interrupt, loaded again
// half-way through the tick: a count that goes up between two reads of one
// tick tells the second half.
TEST(Timer, CountsDownByTwoTwiceATick) {
    const struct {
        unsigned long long periods;
        u16 count;
    } sequence[] = {
        {0, 0x0000},     {1, 0xFFFE},          {2, 0xFFFC},          {16384, 0x8000},
        {32767, 0x0002}, {32768, 0x0000},      {32769, 0xFFFE},      {65535, 0x0002},
        {65536, 0x0000}, {65536 + 100, 0xFF38}, {3 * 65536 + 32768 + 1, 0xFFFE},
    };
    sim::Machine machine;
    for (const auto& step : sequence) {
        pass_to(machine, after_periods(step.periods));
        EXPECT_EQ(machine.timer().count(), step.count) << step.periods << " periods";
        EXPECT_EQ(machine.clock().ticks(), step.periods / 65536) << step.periods << " periods";
    }
}

// The latch holds the count until its high byte is read; a latch command
// before that is ignored; reads without one follow the count.
TEST(Timer, LatchHoldsTheCountUntilBothBytesAreRead) {
    sim::Machine machine;
    pass_to(machine, after_periods(1000));
    machine.port_out(sim::Timer::COMMAND, 0x00);
    const u16 latched = machine.timer().count();
    EXPECT_EQ(latched, u16(65536 - 2 * 1001));  // the command's own microsecond
    pass_to(machine, after_periods(9000));
    EXPECT_EQ(machine.port_in(sim::Timer::CHANNEL_0), low_byte(latched));
    machine.port_out(sim::Timer::COMMAND, 0x00);
    EXPECT_EQ(machine.port_in(sim::Timer::CHANNEL_0), high_byte(latched));
    pass_to(machine, after_periods(20000));
    const u16 live = read_count(machine);
    EXPECT_LT(live, u16(65536 - 2 * 20000));
    EXPECT_GT(live, u16(65536 - 2 * 20004));
    // Another channel's latch, or a mode command, leaves channel 0 unlatched.
    machine.port_out(sim::Timer::COMMAND, 0x40);
    pass_to(machine, after_periods(30000));
    EXPECT_LT(read_count(machine), u16(65536 - 2 * 30000));
}

TEST(Timer, AccessesAreTracedAsEveryPortAccessIs) {
    for (const sim::TraceDetail detail : {sim::TraceDetail::calls, sim::TraceDetail::all}) {
        sim::MachineConfig config;
        config.trace = detail;
        sim::Machine machine(config);
        pass_to(machine, after_periods(65536 + 32768 + 10));
        machine.port_out(sim::Timer::COMMAND, 0x00);
        read_count(machine);
        std::string expected = "     1 visible out 0043 00\n";
        if (detail == sim::TraceDetail::all)
            expected += "     1 visible in 0040 EA\n     1 visible in 0040 FF\n";
        EXPECT_EQ(machine.trace().to_string(), expected);
    }
}

}  // namespace
