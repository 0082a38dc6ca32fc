// --help of every command, and the manual page made from it.
#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"

namespace {

using namespace cli_test;

const char* const COMMANDS[] = {"make", "info", "extract", "restub", "render", "probe", "show"};

// `show` exits with the viewer's own code.
std::string exit_status(const std::string& command) {
    if (command == "show") return "Exit status:\n  0-124, 255  the viewer's exit code (its ERRORLEVEL): ";
    return "Exit status:\n  0  done\n  1  failed: one line on standard error says why\n";
}

TEST_F(Cli, EveryCommandHelpHasExamplesAndExitStatus) {
    const Result top = run("--help");
    EXPECT_EQ(top.exit_code, 0);
    EXPECT_NE(top.out.find(exit_status("")), std::string::npos);
    for (const std::string command : COMMANDS) {
        const Result r = run(command + " --help");
        EXPECT_EQ(r.exit_code, 0) << command;
        EXPECT_EQ(r.err, "") << command;
        EXPECT_NE(r.out.find("Example"), std::string::npos) << command;
        EXPECT_NE(r.out.find("  vitrine " + command + " "), std::string::npos) << command;
        EXPECT_NE(r.out.find(exit_status(command)), std::string::npos) << command;
        EXPECT_NE(top.out.find("\n  " + command + " "), std::string::npos) << command;
    }
}

TEST_F(Cli, HelpShowsUsageAndExamples) {
    const Result r = run("--help");
    EXPECT_EQ(r.exit_code, 0);
    for (const char* text : {"make", "info", "Examples:", "vitrine make --raw examples/welcome.raw -o WELCOME.EXE"})
        EXPECT_NE(r.out.find(text), std::string::npos) << text;
    const Result make = run("make --help");
    EXPECT_EQ(make.exit_code, 0);
    for (const char* text : {"--raw", "--columns", "--rows", "--mode", "--mono", "-o,--output"})
        EXPECT_NE(make.out.find(text), std::string::npos) << text;
}

TEST_F(Cli, VersionIsTheProjects) {
    const Result r = run("--version");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, std::string("vitrine ") + VITRINE_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

TEST(ManPage, HoldsEveryCommandsHelp) {
    const std::string page = slurp(VITRINE_MAN_PAGE);
    EXPECT_EQ(page.rfind(".TH VITRINE 1", 0), 0u);
    for (const std::string command : COMMANDS) EXPECT_NE(page.find("\n.SS vitrine " + command + "\n.nf\n"), std::string::npos) << command;
    EXPECT_NE(page.find("  vitrine make \\-\\-raw examples/welcome.raw \\-o WELCOME.EXE\n"), std::string::npos);
}

// What someone who runs the files under DOS needs: the command line, the
// extended keys, the ERRORLEVELs and a menu that tests 255 first.
TEST(ManPage, HasASectionForDosUsers) {
    const std::string page = slurp(VITRINE_MAN_PAGE);
    const std::size_t section = page.find("\n.SH RUNNING A SCREEN FILE UNDER DOS\n");
    ASSERT_NE(section, std::string::npos);
    const std::string text = page.substr(section, page.find("\n.SH ", section + 1) - section);
    for (const char* line : {"SCREEN [/K keys] [/N] [/F] [/T seconds]\n",
                             "\\e1 to \\e9 and \\e0 are F1 to F10, \\eU \\eD \\eL \\eR the Up, Down, Left and\n",
                             "Right arrows, \\eH Home, \\eE End, \\eP PgUp, \\eN PgDn. Blanks, commas, slashes\n",
                             "(or /N) the key list of /K is not used: only ESC, Ctrl\\-C or the time end\n",
                             "Ctrl\\-C gives 255, where DOS's CHOICE gives 0. IF ERRORLEVEL n holds for n\n",
                             "MENU /KPQ\\e1\nIF ERRORLEVEL 255 GOTO END\nIF ERRORLEVEL 3 GOTO HELP\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
