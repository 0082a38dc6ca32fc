// The edge cases of a whole run as show command lines: memory at the exact
// thresholds, DOS 2.x, a program file DOS does not find, Ctrl-Break on at
// entry, the restores of 28, 43, 50 rows and 132 columns, a resident tool
// that answers, an inactive EGA, a card without retrace. Each runs with the
// host build and with the file's own real-mode code, which must do the same.

#include <string>

#include "art_files.h"
#include "cli_run.h"
#include "support/defined_registers.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace {

using cli_test::Cli;

struct EdgeCase {
    const char* name;
    std::string arguments;  // after the file; {free} and {free-1} stand for the memory threshold
    int exit_code;
    std::string console;  // what the viewer printed
    std::string after;    // a part of the monitor's JSON after the exit, or nothing
    std::string traced;   // a line part of the trace, or nothing
    bool tall = false;    // the 80 x 43 screen, which the 80 x 25 entry modes cannot show in place
};

// Paragraphs that the run needs: the resized program block (32 a page of
// the file, 64 more) and the work block of 0940h behind its header.
std::string threshold(const std::vector<u8>& file, int less) {
    const unsigned pages = file[4] | file[5] << 8;
    return std::to_string(pages * 32 + 64 + 1 + 0x940 - less);
}

std::string with_threshold(std::string arguments, const std::vector<u8>& file) {
    for (const auto& [mark, less] : {std::pair{"{free-1}", 1}, std::pair{"{free}", 0}})
        for (std::size_t at; (at = arguments.find(mark)) != std::string::npos;)
            arguments.replace(at, std::string(mark).size(), threshold(file, less));
    return arguments;
}

const std::string NO_MEMORY = "\rNot enough memory.";
const std::string MODE_3_80X25 = R"("mode":3,"columns":80,"rows":25)";

const EdgeCase EDGE_CASES[] = {
    {"memory_just_enough", "--keys a --free {free}", 0, "", MODE_3_80X25, ""},
    {"memory_one_paragraph_short", "--free {free-1}", 255, "\rMENU.EXE: " + NO_MEMORY, MODE_3_80X25, ""},
    {"memory_in_kilobytes_short", "--free 20K", 255, "\rMENU.EXE: " + NO_MEMORY, "", ""},
    {"dos_2_no_prefix", "--dos 2.11 --free {free-1}", 255, NO_MEMORY, "", ""},
    {"program_not_found_no_prefix", "--program-not-found --free {free-1}", 255, NO_MEMORY, "", ""},
    {"path_names_the_prefix", "/T0 --path 'C:\\MENUS\\MAIN.EXE'", 255,
     "\rMAIN.EXE: \rTimer value out of range (1-3600).", "", ""},
    {"break_on_at_entry", "--keys a --break on", 0, "", "", "int 21 ax=3301 bx=0000 cx=0000 dx=0001"},
    {"restore_28_rows", "--keys a --entry-rows 28", 0, "", R"("mode":3,"columns":80,"rows":28)", ""},
    {"restore_43_rows_ega", "--keys a --adapter ega --entry-rows 43", 0, "", R"("mode":3,"columns":80,"rows":43)", ""},
    {"restore_50_rows", "--keys a --entry-rows 50", 0, "", R"("mode":3,"columns":80,"rows":50)", ""},
    {"restore_132_columns", "--keys a --adapter svga --entry-columns 132 --entry-rows 43 --tool-mode 3", 0, "",
     R"("mode":84,"columns":132,"rows":43)", "", true},
    {"resident_tool_mode_54h", "--keys a --adapter svga --tool-mode 54h", 0, "",
     R"("mode":84,"columns":132,"rows":43)", "int 16 ax=5441", true},
    {"inactive_ega_beside_mda", "--keys a --adapter ega --ega-inactive", 0, "", R"("mode":7,"columns":80,"rows":25)",
     ""},
    {"no_retrace", "--keys a --adapter cga --no-retrace", 0, "", MODE_3_80X25, ""},
};

class ShowEdgeCase : public Cli, public testing::WithParamInterface<EdgeCase> {
protected:
    std::vector<u8> screen(bool tall) const {
        const u16 rows = tall ? 43 : 25;
        return writer::build_screen_file(writer::text_screen(80, rows, cli_test::patterned_cells(80u * rows)));
    }
};

TEST_P(ShowEdgeCase, BothBuildsDoTheSame) {
    const EdgeCase& c = GetParam();
    const std::vector<u8> bytes = screen(c.tall);
    const std::string menu = file("MENU.EXE", bytes);
    const std::string arguments = with_threshold(c.arguments, bytes);
    cli_test::Result results[2];
    std::string after[2], trace[2];
    const char* runs[] = {"core", "image"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(runs[i]);
        results[i] = run("show " + menu + " " + arguments + " --run " + runs[i] + " --after " + path("after.json") +
                         " --trace " + path("trace.txt"));
        after[i] = cli_test::slurp(path("after.json"));
        // The 8086 viewer leaves in registers what the C++ build zeroes: only
        // what each call defines counts.
        trace[i] = testing_support::defined_trace_text(cli_test::slurp(path("trace.txt")), 0);
        EXPECT_EQ(results[i].exit_code, c.exit_code) << results[i].err;
        EXPECT_EQ(results[i].out, c.console);
        EXPECT_EQ(results[i].err, "");
        if (!c.after.empty()) {
            EXPECT_NE(after[i].find(c.after), std::string::npos) << after[i].substr(0, 120);
        }
        if (!c.traced.empty()) {
            EXPECT_NE(trace[i].find(c.traced), std::string::npos);
        }
    }
    EXPECT_EQ(after[0], after[1]);
    EXPECT_TRUE(trace[0] == trace[1]) << "the traces differ";
}

INSTANTIATE_TEST_SUITE_P(DoneWhen, ShowEdgeCase, testing::ValuesIn(EDGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The name DOS gives the program: the host name cut to 8.3 in capitals, or
// --path; names DOS could not give are refused.
TEST_F(Cli, ShowNamesTheProgramAsDosWould) {
    const std::vector<u8> bytes = writer::build_screen_file(writer::text_screen(80, 25, cli_test::patterned_cells(2000)));
    struct Case {
        std::string name, arguments;
        int exit_code;
        std::string out, err;
    };
    for (const Case& c : {
             Case{"verylongname.exe", "/T0", 255, "\rVERYLONG.EXE: \rTimer value out of range (1-3600).", ""},
             Case{"menu.screen", "/T0", 255, "\rMENU.SCR: \rTimer value out of range (1-3600).", ""},
             Case{"menu.exe", "/T0 --path 'c:\\dos\\menus\\main.exe'", 255,
                  "\rMAIN.EXE: \rTimer value out of range (1-3600).", ""},
             Case{"my.menu.exe", "/T0", 127, "",
                  "vitrine: the file name 'my.menu.exe' has no DOS form; give the program's path with --path (see "
                  "'vitrine --help')\n"},
             Case{"menu.exe", "/T0 --path 'C:\\MENUS\\LONGERNAME.EXE'", 127, "",
                  "vitrine: --path: 'C:\\MENUS\\LONGERNAME.EXE' is not a path DOS gives a program: each name has up "
                  "to 8 characters and an extension of up to 3 (see 'vitrine --help')\n"},
             Case{"menu.exe", "/T0 --path MENU.EXE", 127, "",
                  "vitrine: --path: 'MENU.EXE' is not a path DOS gives a program: it begins with a drive and a "
                  "backslash, as C:\\ (see 'vitrine --help')\n"},
         }) {
        const auto r = run("show " + file(c.name, bytes) + " " + c.arguments);
        EXPECT_EQ(r.exit_code, c.exit_code) << c.name << " " << c.arguments;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
    }
}

}  // namespace
