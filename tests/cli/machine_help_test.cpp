// The simulated PC's options: one help section, the same in show, render
// and probe, and one section of the manual page.

#include <gtest/gtest.h>

#include <string>

#include "cli_run.h"

namespace {

using namespace cli_test;

std::string machine_section(const std::string& help) {
    const std::size_t start = help.find("[Option Group: Simulated PC]");
    if (start == std::string::npos) return "";
    return help.substr(start, help.find("\n\n", start) - start);
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Cli, ShowRenderAndProbeShareOneMachineSection) {
    const std::string show = machine_section(run("show --help").out);
    ASSERT_NE(show, "");
    for (const char* option : {"--adapter", "--dos", "--free", "--break", "--path", "--program-not-found",
                               "--entry-mode", "--entry-rows", "--entry-columns", "--entry-lines", "--ega-inactive",
                               "--vbe ", "--tool-mode", "--no-retrace"})
        EXPECT_NE(show.find(option), std::string::npos) << option;
    EXPECT_EQ(machine_section(run("render --help").out), show);
    EXPECT_EQ(machine_section(run("probe --help").out), show);
}

TEST_F(Cli, ShowHelpGivesItsExitCodes) {
    const std::string help = run("show --help").out;
    for (const char* line : {"\n  0-124, 255  the viewer's exit code", "\n  125  the viewer did not end",
                             "\n  126  vitrine failed", "\n  127  wrong usage"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

TEST(ManPage, DescribesTheSimulatedPcOnce) {
    const std::string page = slurp(VITRINE_MAN_PAGE);
    EXPECT_EQ(count(page, "\n.SH SIMULATED PC\n"), 1u);
    EXPECT_EQ(count(page, "\\-\\-no\\-retrace"), 1u);
    EXPECT_EQ(count(page, "The options of the simulated PC: see SIMULATED PC."), 3u);
}

}  // namespace
