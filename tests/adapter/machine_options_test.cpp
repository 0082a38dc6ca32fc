// The simulated PC's options as show, render and probe parse them: what each
// leaves when it is not given, and what it sets when it is.
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/machine_options.h"

namespace {

sim::MachineConfig parsed(std::vector<std::string> args, sim::ViewerBuild build = sim::ViewerBuild::core) {
    CLI::App app;
    cli::MachineOptions options;
    options.add_to(app);
    std::reverse(args.begin(), args.end());
    app.parse(args);
    return options.config(build);
}

// What DOS and the BIOS leave at entry, left out and given: the help's
// "[default: ...]" and the PC of most users (DOS 6.22, Ctrl-Break checking
// off, all memory free, the program's file found, a VGA).
TEST(MachineOptions, DefaultsAndTheValuesGiven) {
    const struct {
        std::vector<std::string> args;
        u8 major, minor;
        bool break_checking;
        u16 free_paragraphs;
        bool program_file_found;
        const char* preset;
        bool reads_fail = false;
        sim::ViewerBuild build = sim::ViewerBuild::core;
        sim::CpuSpeed cpu = sim::CpuSpeed::fast;
    } cases[] = {
        {{}, 6, 22, false, 0x9900, true, "vga"},
        {{"--break", "off"}, 6, 22, false, 0x9900, true, "vga"},
        {{"--break", "on"}, 6, 22, true, 0x9900, true, "vga"},
        {{"--dos", "3.3"}, 3, 30, false, 0x9900, true, "vga"},
        {{"--dos", "2.11"}, 2, 11, false, 0x9900, true, "vga"},
        {{"--free", "20K"}, 6, 22, false, 20 * 64, true, "vga"},
        {{"--free", "1234"}, 6, 22, false, 1234, true, "vga"},
        {{"--program-not-found"}, 6, 22, false, 0x9900, false, "vga"},
        {{"--adapter", "cga"}, 6, 22, false, 0x9900, true, "cga"},
        {{"--read-fails"}, 6, 22, false, 0x9900, true, "vga", true},
        {{}, 6, 22, false, 0x9900, true, "vga", false, sim::ViewerBuild::image},
        {{"--cpu", "fast"}, 6, 22, false, 0x9900, true, "vga", false, sim::ViewerBuild::core},
        {{"--cpu", "8088"}, 6, 22, false, 0x9900, true, "vga", false, sim::ViewerBuild::image, sim::CpuSpeed::i8088},
    };
    for (const auto& c : cases) {
        const std::string args = fmt::format("{}", fmt::join(c.args, " "));
        const sim::MachineConfig config = parsed(c.args, c.build);
        EXPECT_EQ(config.dos.major, c.major) << args;
        EXPECT_EQ(config.dos.minor, c.minor) << args;
        EXPECT_EQ(config.dos.break_checking, c.break_checking) << args;
        EXPECT_EQ(config.dos.free_paragraphs, c.free_paragraphs) << args;
        EXPECT_EQ(config.dos.program_file_found, c.program_file_found) << args;
        EXPECT_EQ(config.dos.file_reads_fail, c.reads_fail) << args;
        EXPECT_EQ(config.video.preset, c.preset) << args;
        EXPECT_FALSE(config.resident_tool.present) << args;
        EXPECT_EQ(config.cpu, c.cpu) << args;
    }
}

// A PC made without the options is the one that the options leave.
TEST(MachineOptions, ThePcOfNoOptionsIsTheSimulatedPcsOwn) {
    const sim::MachineConfig own, none = parsed({});
    EXPECT_EQ(own.dos.major, none.dos.major);
    EXPECT_EQ(own.dos.minor, none.dos.minor);
    EXPECT_EQ(own.dos.break_checking, none.dos.break_checking);
    EXPECT_EQ(own.dos.free_paragraphs, none.dos.free_paragraphs);
    EXPECT_EQ(own.dos.program_file_found, none.dos.program_file_found);
    EXPECT_EQ(own.dos.file_reads_fail, none.dos.file_reads_fail);
    EXPECT_EQ(own.video.preset, none.video.preset);
    EXPECT_EQ(own.cpu, none.cpu);
}

}  // namespace
