// The beam as the status ports show it, in simulated time at each card's
// rates, and the retrace wait that watches it: a retrace in progress is let
// pass, and the wait returns at the start of the next one.

#include <gtest/gtest.h>

#include "adapter/entry_state.h"
#include "adapter/primitives.h"
#include "adapter_machines.h"

namespace {

using namespace adapter_tests;
using Picoseconds = sim::Clock::Picoseconds;

constexpr Picoseconds MICROSECOND = 1'000'000;

// A frame of the entry mode and its vertical retrace, from the card's own
// numbers: dots of a scan line at its dot clock, scan lines of a frame.
struct Beam {
    const char* preset;
    u16 port;
    u8 bit;
    double line_dots, dot_mhz;
    unsigned frame_lines, retrace_lines;

    Picoseconds line() const { return static_cast<Picoseconds>(line_dots / dot_mhz * 1e6); }
    Picoseconds frame() const { return frame_lines * line(); }
    Picoseconds retrace() const { return retrace_lines * line(); }
};

// IBM CGA mode 3: 114 characters of 8 dots at 14.318 MHz, 262 lines, a
// 16-line sync. MDA mode 7 (Hercules): 98 characters of 9 dots at 16.257
// MHz, 370 lines. EGA mode 3: 93 of 8 dots at 16.257 MHz, 365 lines, sync
// end 0Bh after start 15Eh. VGA mode 3: 100 of 9 dots at 28.322 MHz, 449
// lines, a 2-line sync.
const Beam BEAMS[] = {
    {"cga", 0x3DA, 0x08, 912, 14.31818, 262, 16},
    {"hercules", 0x3BA, 0x80, 882, 16.257, 370, 16},
    {"ega", 0x3DA, 0x08, 744, 16.257, 365, 13},
    {"vga", 0x3DA, 0x08, 900, 28.322, 449, 2},
};

std::unique_ptr<sim::Machine> captured(const char* preset, bool retraces = true) {
    MachineSetup setup;
    setup.video = sim::video_preset(preset);
    setup.video.no_retrace = !retraces;
    auto machine = loaded_machine(setup);
    run(*machine, [] { viewer::capture_entry_state(); });
    return machine;
}

Picoseconds now(sim::Machine& machine) { return machine.clock().now(); }

bool in_retrace(sim::Machine& machine, const Beam& beam) { return (port_read(machine, beam.port) & beam.bit) != 0; }

// Polls, one read a microsecond, until the bit is `set`; returns when.
Picoseconds poll_until(sim::Machine& machine, const Beam& beam, bool set) {
    while (in_retrace(machine, beam) != set) {
    }
    return now(machine);
}

// How long the bit stays set from here, in reads.
Picoseconds rest_of_retrace(sim::Machine& machine, const Beam& beam) {
    const Picoseconds from = now(machine);
    return poll_until(machine, beam, false) - from;
}

class StatusPort : public testing::TestWithParam<Beam> {};

TEST_P(StatusPort, ShowsTheVerticalRetraceAtTheCardsRates) {
    const Beam& beam = GetParam();
    auto machine = captured(beam.preset);
    poll_until(*machine, beam, false);
    const Picoseconds first = poll_until(*machine, beam, true);
    const Picoseconds retrace = rest_of_retrace(*machine, beam);
    const Picoseconds second = poll_until(*machine, beam, true);
    EXPECT_NEAR(static_cast<double>(second - first), static_cast<double>(beam.frame()), 2.0 * MICROSECOND);
    EXPECT_NEAR(static_cast<double>(retrace), static_cast<double>(beam.retrace()), 2.0 * MICROSECOND);
}

INSTANTIATE_TEST_SUITE_P(Cards, StatusPort, testing::ValuesIn(BEAMS), [](const auto& info) {
    return std::string(info.param.preset);
});

// Bit 0 of a colour card: the display is off for the blanking of each line
// and of each frame, so memory may be reached without snow.
TEST(StatusPort, DisplayEnableIsOffOutsideThePicture) {
    auto machine = captured("vga");
    const Beam& vga = BEAMS[3];
    unsigned off = 0, reads = 0;
    for (const Picoseconds end = now(*machine) + vga.frame(); now(*machine) < end; ++reads)
        off += port_read(*machine, 0x3DA) & 0x01;
    // 720 of 900 dots in each of 400 of 449 lines are the picture.
    EXPECT_NEAR(static_cast<double>(off) / reads, 1 - 720.0 / 900 * 400 / 449, 0.01);
}

// On an IBM MDA bit 3 is the video signal: set while the beam draws a lit
// dot, never while the picture is off or blank; bits 4-7 read as ones, so
// that bit 7 never moves and the card is no Hercules card.
TEST(StatusPort, MdaBit3IsTheVideoSignal) {
    auto lit_share = [](sim::Machine& machine) {
        unsigned lit = 0, reads = 20000;
        for (unsigned i = 0; i < reads; ++i) {
            const u8 status = port_read(machine, 0x3BA);
            EXPECT_EQ(status & 0xF0, 0xF0);
            lit += (status >> 3) & 1;
        }
        return static_cast<double>(lit) / reads;
    };
    auto machine = captured("mda");
    EXPECT_EQ(lit_share(*machine), 0.0) << "a blank screen";
    for (u32 cell = 0; cell < 80 * 25; ++cell) {
        machine->write8(0xB0000 + 2 * cell, 0xDB);  // a full block: every dot of the cell, the ninth too
        machine->write8(0xB0000 + 2 * cell + 1, 0x07);
    }
    // 720 of 882 dots in 350 of 370 lines.
    EXPECT_NEAR(lit_share(*machine), 720.0 / 882 * 350 / 370, 0.01);
    run(*machine, [] { viewer::video_off(); });
    EXPECT_EQ(lit_share(*machine), 0.0) << "the picture off";
}

class WaitRetrace : public testing::TestWithParam<Beam> {};

// Returns at the start of a retrace: the whole retrace is still to come.
TEST_P(WaitRetrace, ReturnsAtTheStartOfARetrace) {
    const Beam& beam = GetParam();
    auto machine = captured(beam.preset);
    EXPECT_EQ(record(*machine).retrace_mask, beam.bit);
    poll_until(*machine, beam, false);
    run(*machine, [] { viewer::wait_retrace(); });
    EXPECT_NEAR(static_cast<double>(rest_of_retrace(*machine, beam)), static_cast<double>(beam.retrace()),
                2.0 * MICROSECOND);
}

// Called in the middle of a retrace, the wait lets it pass and returns at
// the start of the next: one frame after the one it was called in.
TEST_P(WaitRetrace, LetsARetraceInProgressPassFirst) {
    const Beam& beam = GetParam();
    auto machine = captured(beam.preset);
    poll_until(*machine, beam, false);
    const Picoseconds began = poll_until(*machine, beam, true);
    while (now(*machine) < began + beam.retrace() / 2) ASSERT_TRUE(in_retrace(*machine, beam));
    run(*machine, [] { viewer::wait_retrace(); });
    EXPECT_NEAR(static_cast<double>(now(*machine) - began), static_cast<double>(beam.frame()), 2.0 * MICROSECOND);
    EXPECT_NEAR(static_cast<double>(rest_of_retrace(*machine, beam)), static_cast<double>(beam.retrace()),
                2.0 * MICROSECOND);
}

INSTANTIATE_TEST_SUITE_P(Cards, WaitRetrace, testing::ValuesIn(BEAMS), [](const auto& info) {
    return std::string(info.param.preset);
});

// A status port that never shows a retrace: the wait gives up two ticks
// after its first look at the clock.
TEST(WaitRetrace, GivesUpOnAPortThatNeverShowsARetrace) {
    auto machine = captured("vga", false);
    const u32 before = machine->clock().ticks();
    run(*machine, [] { viewer::wait_retrace(); });
    EXPECT_GE(machine->clock().ticks() - before, 2u);
    EXPECT_LE(machine->clock().ticks() - before, 3u);
}

}  // namespace
