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

TEST(ProbeCommand, PrintsEveryRecordedFieldOfTheDefaultVga) {
    EXPECT_EQ(probe({}),
              "wanted_mode_copy 3\nvesa_mode 0\nentry_mode 3\ncur_columns 80\nentry_columns 80\ncrtc_port 3D4h\n"
              "status_port 3DAh\nmode_control 41\nentry_colour_select 48\nchar_height 16\nentry_char_height 16\n"
              "ega_info 96\nentry_cursor_shape 1543\ntool_mode 255\nentry_mode_call 0\nvideo_seg B800h\ncur_rows 25\n"
              "entry_rows 25\nega_rows 25\nvga_present 26\nvga_alpha_mode 1\nentry_char_map 0\nentry_palette7 7\n"
              "entry_misc_output 103\nretrace_mask 8h\n");
}

TEST(ProbeCommand, KnobsReachTheSimulatedPc) {
    std::string hercules = probe({"--adapter", "hercules"});
    EXPECT_EQ(line_of(hercules, "crtc_port"), "crtc_port 3B4h");
    EXPECT_EQ(line_of(hercules, "video_seg"), "video_seg B000h");
    EXPECT_EQ(line_of(hercules, "retrace_mask"), "retrace_mask 80h");
    EXPECT_EQ(line_of(probe({"--adapter", "svga", "--vesa-mode", "109h"}), "vesa_mode"), "vesa_mode 265");
    EXPECT_EQ(line_of(probe({"--adapter", "svga", "--vesa-mode", "0x109", "--vbe-unsupported", "109h"}), "vesa_mode"),
              "vesa_mode 0");
    EXPECT_EQ(line_of(probe({"--entry-rows", "43"}), "cur_rows"), "cur_rows 43");
    EXPECT_EQ(line_of(probe({"--adapter", "ega", "--ega-inactive", "--entry-mode", "7"}), "ega_rows"), "ega_rows 0");
    std::string tool = probe({"--tool-mode", "54h", "--tool-bx", "630h", "--tool-cx", "4F02h"});
    EXPECT_EQ(line_of(tool, "tool_mode"), "tool_mode 84");
    EXPECT_EQ(line_of(tool, "entry_mode_call"), "entry_mode_call 20226");
}

TEST(ProbeCommand, RefusesWhatNoMachineCanBe) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    for (const Case& c : {
             Case{{"--vesa-mode", "zz"}, "VESA mode 'zz' is not a number from 0 to FFFFh"},
             Case{{"--extended-mode-call", "10000h"}, "extended mode call '10000h' is not a number from 0 to FFFFh"},
             Case{{"--adapter", "svga", "--vbe-unlisted", "10Ch"}, "10Ch is not a VBE text mode"},
             Case{{"--adapter", "cga", "--entry-rows", "43"}, "adapter preset 'cga': text rows other than 25 need an active EGA or VGA"},
         }) {
        try {
            probe(c.args);
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(probe({"--adapter", "xga"}), CLI::ValidationError);
}

}  // namespace
