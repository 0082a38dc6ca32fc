// What the video BIOS answers beside the calls the viewer makes: the mode
// (INT 10h 0Fh), the EGA's information (12h, BL = 10h), the display bits of
// the equipment word; and functions that every BIOS has and the simulated
// one does not, which end the run.

#include <gtest/gtest.h>

#include "adapter_machines.h"
#include "sim/run_error.h"

namespace {

using namespace adapter_tests;

u16 equipment_display(sim::Machine& machine) { return machine.memory().get16(0x410) & 0x30; }

struct ModeCase {
    const char* preset;
    u8 mode, columns;
    u16 equipment;  // bits 4-5 of 0040:0010h
};

class ReadMode : public testing::TestWithParam<ModeCase> {};

TEST_P(ReadMode, GivesTheModeColumnsAndPageAndTheEquipmentWordTheDisplay) {
    const ModeCase& c = GetParam();
    auto machine = preset_machine(c.preset);
    const platform::Regs r = video_call(*machine, 0x0F00, 0x1234);
    EXPECT_EQ(r.ax, make_word(c.columns, c.mode));
    EXPECT_EQ(r.bx, 0x0034) << "BH: page 0, BL as it was";
    EXPECT_EQ(equipment_display(*machine), c.equipment);
}

INSTANTIATE_TEST_SUITE_P(Presets, ReadMode,
                         testing::Values(ModeCase{"mda", 7, 80, 0x30}, ModeCase{"hercules", 7, 80, 0x30},
                                         ModeCase{"cga", 3, 80, 0x20}, ModeCase{"ega", 3, 80, 0x20},
                                         ModeCase{"ega-mono", 7, 80, 0x30}, ModeCase{"vga", 3, 80, 0x20},
                                         ModeCase{"vga-mono", 7, 80, 0x30}),
                         [](const auto& info) {
                             std::string name = info.param.preset;
                             std::erase(name, '-');
                             return name;
                         });

// The page shown and a mode set without clearing (AL bit 7), as function
// 0Fh gives them back on a VGA; the equipment word follows the mode set.
TEST(ReadMode, FollowsPageAndModeSet) {
    auto machine = preset_machine("vga");
    video_call(*machine, 0x0501);
    EXPECT_EQ(video_call(*machine, 0x0F00).bx >> 8, 1);
    video_call(*machine, 0x0087);
    EXPECT_EQ(video_call(*machine, 0x0F00).ax, 0x5087);
    EXPECT_EQ(equipment_display(*machine), 0x30);
    video_call(*machine, 0x0001);
    EXPECT_EQ(video_call(*machine, 0x0F00).ax, 0x2801);
    EXPECT_EQ(equipment_display(*machine), 0x20);
}

// Only an EGA or VGA BIOS changes BL: the test that programs make for one.
TEST(EgaInformation, AnsweredByTheEgaAndVgaBiosOnly) {
    struct Case {
        const char* preset;
        u16 bx, cx;
    };
    for (const Case& c : {Case{"ega", 0x0003, 0x0009}, Case{"ega-mono", 0x0103, 0x000B}, Case{"vga", 0x0003, 0x0009},
                          Case{"vga-mono", 0x0103, 0x000B}, Case{"cga", 0x0010, 0x0000}, Case{"mda", 0x0010, 0x0000}}) {
        auto machine = preset_machine(c.preset);
        const platform::Regs r = video_call(*machine, 0x1200, 0x0010);
        EXPECT_EQ(r.bx, c.bx) << c.preset;
        EXPECT_EQ(r.cx, c.cx) << c.preset;
    }
}

TEST(MissingFunctions, EndTheRunWithTheirNumber) {
    auto machine = preset_machine("vga");
    try {
        video_call(*machine, 0x0E41);
        FAIL() << "the teletype call went on";
    } catch (const sim::RunError& e) {
        EXPECT_STREQ(e.what(), "the viewer called INT 10h function 0Eh, which the simulated video BIOS does not have");
    }
    platform::Regs r;
    r.ax = 0x0000;
    EXPECT_THROW(machine->interrupt(0x16, r), sim::RunError);
    r.ax = 0x4000;
    EXPECT_THROW(machine->interrupt(0x21, r), sim::RunError);
    // A function that no BIOS of the kind has leaves the registers as they were.
    EXPECT_EQ(video_call(*machine, 0x7000, 0x1234).bx, 0x1234);
}

}  // namespace
