#include <gtest/gtest.h>

#include <stdexcept>

#include "cli/commands.h"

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

TEST(ProbeCommand, PrintsEveryRecordedFieldOfTheDefaultVgaInHexadecimal) {
    EXPECT_EQ(probe({}),
              "wanted_mode_copy 03h\nvesa_mode 0000h\nentry_mode 03h\ncur_columns 50h\nentry_columns 50h\n"
              "crtc_port 03D4h\nstatus_port 03DAh\nmode_control 29h\nentry_colour_select 30h\nchar_height 10h\n"
              "entry_char_height 10h\nega_info 60h\nentry_cursor_shape 0607h\ntool_mode FFh\nentry_mode_call 0000h\n"
              "video_seg B800h\ncur_rows 19h\nentry_rows 19h\nega_rows 19h\nvga_present 1Ah\nvga_alpha_mode 01h\n"
              "entry_char_map 00h\nentry_palette7 07h\nentry_misc_output 67h\nretrace_mask 08h\n");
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
}

}  // namespace
