// The README's example commands, as its section on the bundled examples
// lists them, run in order in a folder holding a copy of examples/: each
// ends with 0 and leaves what it names after -o. Each runs on a terminal of
// its own, where `show` takes a typed key.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "terminal_run.h"

namespace {

using namespace cli_test;

const std::string SECTION = "## The bundled examples";

// The indented lines of the section that run vitrine.
std::vector<std::string> example_commands() {
    std::istringstream readme(slurp(fs::path(VITRINE_SOURCE_DIR) / "README.md"));
    std::vector<std::string> commands;
    bool inside = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## ")) inside = line == SECTION;
        if (inside && line.starts_with("    vitrine ")) commands.push_back(line.substr(4));
    }
    return commands;
}

// What the command writes: the word after each -o.
std::vector<std::string> outputs_of(const std::string& command) {
    std::istringstream words(command);
    std::vector<std::string> outputs;
    for (std::string word; words >> word && word != "#";)
        if (word == "-o" && words >> word) outputs.push_back(word);
    return outputs;
}

TEST_F(Cli, ReadmeExampleCommandsRun) {
    const std::vector<std::string> commands = example_commands();
    ASSERT_GE(commands.size(), 10u) << "the README's section \"" << SECTION << "\" lost its commands";
    fs::copy(fs::path(VITRINE_SOURCE_DIR) / "examples", path("examples"), fs::copy_options::recursive);
    const std::string setup =
        "cd '" + folder_.string() + "' && PATH='" + fs::path(VITRINE_EXE).parent_path().string() + "':$PATH && ";
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const TerminalRun r = run_in_terminal(setup + command, "", "x");
        EXPECT_EQ(r.exit_code, 0) << r.output;
        for (const std::string& output : outputs_of(command)) EXPECT_TRUE(fs::exists(path(output))) << output;
    }
}

}  // namespace
