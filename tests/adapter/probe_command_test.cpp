#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "cli/commands.h"
#include "sim/machine.h"

namespace {

std::string probe(std::vector<std::string> args) {
    CLI::App app;
    cli::add_probe_command(app);
    args.insert(args.begin(), "probe");
    std::reverse(args.begin(), args.end());
    testing::internal::CaptureStdout();
    try {
        app.parse(args);
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
    return testing::internal::GetCapturedStdout();
}

std::string line_of(const std::string& output, const std::string& name) {
    std::size_t at = output.find("\n" + name + " ");
    if (output.rfind(name + " ", 0) == 0) at = 0;
    else if (at == std::string::npos) return "";
    else ++at;
    return output.substr(at, output.find('\n', at) - at);
}

// The default VGA, field by field in the probe's order, from what its BIOS
// set up at power-on: the BIOS data area bytes at 0040:00xxh, and the
// registers the capture reads (palette register 7, the character map, the
// miscellaneous output with the 28 MHz clock and 400-line polarity of 67h).
// Every field is hexadecimal, as wide as the field.
TEST(ProbeCommand, PrintsEveryFieldFromTheBiosFactsOfTheDefaultVga) {
    sim::Machine pc;
    auto bios_byte = [&pc](u32 offset) { return unsigned(pc.memory().get(0x400 + offset)); };
    auto bios_word = [&pc](u32 offset) { return unsigned(pc.memory().get16(0x400 + offset)); };
    const sim::Snapshot shown = pc.video().snapshot();
    const unsigned rows = bios_byte(0x84) + 1;
    const std::string expected = fmt::format(
        "wanted_mode_copy 03h\n"  // the probe's own screen, 80 x 25 in mode 3
        "vesa_mode 0000h\n"
        "entry_mode {0:02X}h\ncur_columns {1:02X}h\nentry_columns {1:02X}h\n"
        "crtc_port {2:04X}h\nstatus_port {3:04X}h\n"  // the status register 6 ports on
        "mode_control {4:02X}h\nentry_colour_select {5:02X}h\nchar_height {6:02X}h\nentry_char_height {6:02X}h\n"
        "ega_info {7:02X}h\n"
        "entry_cursor_shape {8:04X}h\n"
        "tool_mode FFh\nentry_mode_call 0000h\n"  // no resident capture tool answers
        "video_seg {9:04X}h\n"
        "cur_rows {10:02X}h\nentry_rows {10:02X}h\nega_rows {10:02X}h\n"
        "vga_present 1Ah\n"  // INT 10h AX=1A00h answers AL = 1Ah
        "vga_alpha_mode 01h\n"
        "entry_char_map {11:02X}h\nentry_palette7 {12:02X}h\nentry_misc_output {13:02X}h\n"
        "retrace_mask 08h\n",  // status bit 3: vertical retrace
        bios_byte(0x49), bios_byte(0x4A), bios_word(0x63), bios_word(0x63) + 6, bios_byte(0x65), bios_byte(0x66),
        bios_byte(0x85), bios_byte(0x87), bios_word(0x60), shown.video_segment, rows, unsigned(shown.char_map_select),
        unsigned(shown.attribute_palette[7]), 0x67);
    EXPECT_EQ(probe({}), expected);
    // The facts themselves: a colour VGA in mode 3, 80 x 25 of 16 lines.
    EXPECT_EQ(bios_byte(0x49), 3u);
    EXPECT_EQ(bios_word(0x63), 0x3D4u);
    EXPECT_EQ(rows, 25u);
    EXPECT_EQ(bios_byte(0x85), 16u);
}

TEST(ProbeCommand, KnobsReachTheSimulatedPc) {
    std::string hercules = probe({"--adapter", "hercules"});
    EXPECT_EQ(line_of(hercules, "crtc_port"), "crtc_port 03B4h");
    EXPECT_EQ(line_of(hercules, "video_seg"), "video_seg B000h");
    EXPECT_EQ(line_of(hercules, "retrace_mask"), "retrace_mask 80h");
    EXPECT_EQ(line_of(probe({"--adapter", "svga", "--vesa-mode", "109h"}), "vesa_mode"), "vesa_mode 0109h");
    EXPECT_EQ(line_of(probe({"--adapter", "svga", "--vesa-mode", "0x109", "--vbe-unsupported", "109h"}), "vesa_mode"),
              "vesa_mode 0000h");
    EXPECT_EQ(line_of(probe({"--entry-rows", "43"}), "cur_rows"), "cur_rows 2Bh");
    EXPECT_EQ(line_of(probe({"--entry-mode", "0Dh"}), "entry_mode"), "entry_mode 0Dh");
    // Beside an inactive EGA the colour display has an MDA, in mode 7 unless told.
    const std::string inactive = probe({"--adapter", "ega", "--ega-inactive"});
    EXPECT_EQ(line_of(inactive, "ega_rows"), "ega_rows 00h");
    EXPECT_EQ(line_of(inactive, "entry_mode"), "entry_mode 07h");
    std::string tool = probe({"--tool-mode", "54h", "--tool-bx", "630h", "--tool-cx", "4F02h"});
    EXPECT_EQ(line_of(tool, "tool_mode"), "tool_mode 54h");
    EXPECT_EQ(line_of(tool, "entry_mode_call"), "entry_mode_call 4F02h");
    EXPECT_EQ(line_of(probe({"--adapter", "vga", "--vbe", "on", "--entry-columns", "132"}), "cur_columns"),
              "cur_columns 84h");
    EXPECT_EQ(line_of(probe({"--adapter", "vga-mono", "--entry-lines", "350"}), "char_height"), "char_height 0Eh");
}

// One line for each combination that no PC can be, never a silent change.
TEST(ProbeCommand, RefusesWhatNoMachineCanBe) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {
             Case{{"--vesa-mode", "zz"}, "--vesa-mode: 'zz' is not a number from 0 to FFFFh"},
             Case{{"--extended-mode-call", "10000h"}, "--extended-mode-call: '10000h' is not a number from 0 to FFFFh"},
             Case{{"--adapter", "svga", "--vbe-unlisted", "10Ch"}, "--vbe-unlisted: 10Ch is not a VBE text mode"},
             Case{{"--adapter", "cga", "--entry-rows", "43"},
                  "adapter preset 'cga': text rows other than 25 need an active EGA or VGA"},
             Case{{"--tool-bx", "630h"}, "--tool-bx and --tool-cx are parts of the answer of --tool-mode"},
             Case{{"--adapter", "svga", "--entry-columns", "132", "--entry-mode", "3"},
                  "--entry-columns 132 is VBE text, which sets its own mode: leave out --entry-mode"},
             Case{{"--vbe-unsupported", "109h"}, "the --vbe-... options need VBE: --adapter svga, or --vbe on"},
             Case{{"--adapter", "cga", "--vbe", "on"}, "adapter preset 'cga': VBE needs a VGA"},
             Case{{"--adapter", "ega", "--entry-lines", "400"}, "adapter preset 'ega': an EGA's text has 350 scan lines"},
             Case{{"--entry-rows", "43", "--entry-lines", "400"}, "adapter preset 'vga': 43 rows are built on 350 scan lines"},
             Case{{"--cpu", "8088"},
                  "--cpu 8088 times the file's own code: it needs --run image (the host build has no instructions)"},
             Case{{"--dos", "1.25"}, "--dos: '1.25' is not a DOS version from 2.0 on, as 3.30"},
             Case{{"--free", "700K"},
                  "--free: '700K' is not a count of paragraphs up to 39168 or of kilobytes up to 612K"},
         }) {
        try {
            probe(c.args);
            ADD_FAILURE() << c.message;
        } catch (const CLI::ValidationError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(probe({"--adapter", "xga"}), CLI::ValidationError);
    EXPECT_THROW(probe({"--cpu", "286"}), CLI::ValidationError);
}

}  // namespace
