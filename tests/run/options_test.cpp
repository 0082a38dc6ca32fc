// The command line as the viewer reads it from the PSP.

#include <gtest/gtest.h>

#include "run/options.h"
#include "support/viewer_runs.h"

using namespace testing_support;

namespace {

struct OptionCase {
    const char* tail;
    u8 leave_screen;
    u8 no_wait;
    const char* key_list;  // text from key_list up to the CR; nullptr for no /K
    u16 timer_ticks;
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << '"' << c.tail << '"'; }

std::string key_list_text(sim::Machine& machine) {
    u16 at = record(machine).key_list;
    std::string text;
    u32 psp = sim::linear_address(machine.start().psp, 0);
    while (machine.memory().get(psp + at) != 0x0D) text += char(machine.memory().get(psp + at++));
    return text;
}

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, SetsTheOptionFields) {
    const OptionCase& c = GetParam();
    auto machine = loaded_machine(text_screen_file(), c.tail);
    ASSERT_FALSE(run_routine(*machine, [] { viewer::parse_options(); }));
    const viewer::ViewerState& s = record(*machine);
    EXPECT_EQ(s.leave_screen, c.leave_screen);
    EXPECT_EQ(s.no_wait, c.no_wait);
    if (c.key_list) EXPECT_EQ(key_list_text(*machine), c.key_list);
    else EXPECT_EQ(s.key_list, 0);
    EXPECT_EQ(s.timer_ticks, c.timer_ticks);
}

INSTANTIATE_TEST_SUITE_P(Tails, Options, ::testing::Values(
    OptionCase{"", 0, 0, nullptr, 1},
    OptionCase{"/T1", 0, 0, nullptr, 18},
    OptionCase{"/T5", 0, 0, nullptr, 91},
    OptionCase{"/T10", 0, 0, nullptr, 182},
    OptionCase{"/T3600", 0, 0, nullptr, 65520},
    OptionCase{"/T0012", 0, 0, nullptr, 12 * 18 + 2},
    OptionCase{"/T00005", 0, 0, nullptr, 91},
    OptionCase{"/T0000003600", 0, 0, nullptr, 65520},
    OptionCase{"/T1,800", 0, 0, nullptr, 1800 * 18 + 360},
    OptionCase{"/T5,5", 0, 0, nullptr, 55 * 18 + 11},
    OptionCase{"/T5X", 0, 0, nullptr, 91},
    OptionCase{"/T1000,5", 0, 0, nullptr, 18200},
    OptionCase{"/t5", 0, 0, nullptr, 91},
    OptionCase{"/T5 /T10", 0, 0, nullptr, 91},
    OptionCase{"/N", 1, 1, nullptr, 1},
    OptionCase{"/F", 1, 0, nullptr, 1},
    OptionCase{"/F/KYN", 1, 0, "YN", 1},
    OptionCase{"/KYN /F", 1, 0, "YN   ", 1},
    OptionCase{"/kyn", 0, 0, "YN", 1},
    OptionCase{"/KAB /KCD", 0, 0, "AB /KCD", 1},
    OptionCase{"/K", 0, 0, "", 1},
    OptionCase{"menu/nx", 1, 1, nullptr, 1},
    OptionCase{"/K/T5", 0, 0, "/T5", 91}));

TEST(Options, UpperCasesTheTailAndBlanksRecognisedOptions) {
    auto machine = loaded_machine(text_screen_file(), "/f /ky/n x");
    run_routine(*machine, [] { viewer::parse_options(); });
    std::string tail;
    u32 psp = sim::linear_address(machine->start().psp, 0);
    for (u16 at = 0x81; machine->memory().get(psp + at) != 0x0D; ++at) tail += char(machine->memory().get(psp + at));
    EXPECT_EQ(tail, "     Y   X");
}

class TimerError : public ::testing::TestWithParam<const char*> {};

TEST_P(TimerError, EndsTheRunBeforeAnythingChanges) {
    sim::MachineConfig config;
    config.dos.break_checking = true;
    auto machine = loaded_machine(text_screen_file(), GetParam(), config);
    sim::RunResult result = machine->run();
    EXPECT_EQ(result.exit_code, 255);
    EXPECT_EQ(result.console, "\rSCREEN.EXE: \rTimer value out of range (1-3600).");
    EXPECT_TRUE(calls(*machine, 0x21, 0x3301).empty());
    EXPECT_TRUE(machine->dos().break_checking());
}

INSTANTIATE_TEST_SUITE_P(Values, TimerError,
                         ::testing::Values("/T", "/T0", "/T00", "/T 5", "/T3601", "/T12345", "/T,"));

}  // namespace
