// The read guard of the simulated PC: the viewer may read its program block,
// the blocks DOS gave it, its environment, the BIOS data area, the video
// BIOS's ROM (on an EGA or VGA) and the video window (the open bus where no
// card answers). A read anywhere else fails the run and names the address,
// for the host build and for the real-mode code alike.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "sim/emulated_run.h"
#include "sim/run_error.h"
#include "support/viewer_runs.h"
#include "writer/layout.h"

using namespace testing_support;

namespace {

struct ReadCase {
    const char* name;
    const char* preset;
    u16 seg, off;
    bool allowed;
};

// The PSP is at 0700h and the environment at 0600h; nothing is allocated.
const ReadCase READS[] = {
    {"psp", "vga", 0x0700, 0x0080, true},
    {"program_block_end", "vga", 0x9FFF, 0x000F, true},
    {"environment", "vga", 0x0600, 0x0000, true},
    {"bios_data", "vga", 0x0040, 0x0049, true},
    {"tick_word", "vga", 0x0040, 0x006C, true},
    {"video_rom_font", "vga", 0xC000, 0x1700, true},
    {"text_memory", "vga", 0xB800, 0x0000, true},
    {"interrupt_vectors", "vga", 0x0000, 0x0000, false},
    {"below_the_environment", "vga", 0x0500, 0x0000, false},
    {"no_video_rom_on_a_cga", "cga", 0xC000, 0x1700, false},
    {"open_bus_at_b000_on_a_cga", "cga", 0xB000, 0x0000, true},
    {"motherboard_rom", "vga", 0xF000, 0xFFF0, false},
};

std::string refusal(u16 seg, u16 off) {
    return fmt::format("the viewer read {:05X}h, outside the memory it may read", sim::linear_address(seg, off));
}

class ReadGuard : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadGuard, TheHostBuildReadsOnlyWhatIsItsToRead) {
    const ReadCase& c = GetParam();
    sim::MachineConfig config;
    config.video = sim::video_preset(c.preset);
    auto machine = loaded_machine(text_screen_file(), "", config);
    try {
        run_routine(*machine, [&c] { platform::peek8(c.seg, c.off); });
        EXPECT_TRUE(c.allowed) << "the read passed";
    } catch (const sim::MemoryGuardError& e) {
        EXPECT_FALSE(c.allowed) << e.what();
        EXPECT_EQ(e.what(), refusal(c.seg, c.off));
    }
}

// The viewer's start-up code in the file replaced by: mov ax,SEG; mov
// ds,ax; mov al,[OFF]; int 3. A read it may make ends at the int 3.
TEST_P(ReadGuard, TheRealModeCodeReadsOnlyWhatIsItsToRead) {
    constexpr u16 START_UP = 0x014C;
    const ReadCase& c = GetParam();
    std::vector<u8> file = text_screen_file();
    const std::vector<u8> code = {0xB8, low_byte(c.seg), high_byte(c.seg), 0x8E, 0xD8,
                                  0xA0, low_byte(c.off), high_byte(c.off), 0xCC};
    std::copy(code.begin(), code.end(), file.begin() + static_cast<std::ptrdiff_t>(writer::SEGMENT_FILE_OFFSET + START_UP));
    sim::MachineConfig config;
    config.video = sim::video_preset(c.preset);
    auto machine = loaded_machine(file, "", config);
    const auto at = [&](u16 offset) { return fmt::format("{:04X}:{:04X}", machine->viewer_segment(), START_UP + offset); };
    try {
        sim::run_emulated(*machine);
        FAIL() << "the run went on";
    } catch (const sim::MemoryGuardError& e) {
        EXPECT_FALSE(c.allowed) << e.what();
        EXPECT_EQ(e.what(), refusal(c.seg, c.off) + " (at " + at(5) + ")");
    } catch (const sim::RunError& e) {
        EXPECT_TRUE(c.allowed) << e.what();
        EXPECT_EQ(e.what(), "the viewer called INT 03h at " + at(8));
    }
}

INSTANTIATE_TEST_SUITE_P(Regions, ReadGuard, testing::ValuesIn(READS),
                         [](const auto& info) { return std::string(info.param.name); });

// Blocks that DOS hands out become readable, what the program gave back is
// not (from the header of the free block that it became on), and a bulk
// move reads through the same guard.
TEST(ReadGuard, AllocatedBlocksAreReadAndMovedFrom) {
    auto machine = loaded_machine(text_screen_file());
    run_routine(*machine, [] {
        platform::Regs r;
        r.ax = 0x4A00;
        r.es = 0x0700;
        r.bx = 0x0400;
        platform::int21(r);
        r = {};
        r.ax = 0x4800;
        r.bx = 0x0100;
        platform::int21(r);
        platform::peek8(r.ax, 0x0FFF);
        platform::move_words(0x0700, 0x0100, r.ax, 0, 0x0800);
    });
    EXPECT_THROW(run_routine(*machine, [] { platform::move_words(0x0700, 0x0100, 0x0C01, 0, 8); }),
                 sim::MemoryGuardError);
}

}  // namespace
