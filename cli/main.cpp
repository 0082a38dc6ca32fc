// vitrine: makes and inspects self-displaying DOS screen files.
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdio>
#include <exception>
#include <string_view>

#include "charset/terminal_text.h"
#include "cli/commands.h"

namespace {

constexpr const char* EXAMPLES = R"(Examples:
  vitrine make art.ans -o ART.EXE
  vitrine make --raw examples/welcome.raw -o WELCOME.EXE
  vitrine make --raw dump.bin --columns 80 --rows 50 -o TALL.EXE
  vitrine make --raw mono.bin --mono -o MONO.EXE
  vitrine info WELCOME.EXE
  vitrine extract WELCOME.EXE -o welcome.xb
  vitrine restub OLD.EXE -o NEW.EXE
  vitrine show WELCOME.EXE /KYN
  vitrine render examples/*.ans -o pictures/

Run 'vitrine COMMAND --help' for the options of one command. Messages go to
standard error; "-o -" writes the file to standard output.)";

constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
// show passes the viewer's exit code on; its own are codes no run gives.
constexpr int SHOW_FAILED = 126;
constexpr int SHOW_USAGE = 127;

struct Command {
    std::string_view name;
    void (*add)(CLI::App&);
};
constexpr Command COMMANDS[] = {
    {"make", cli::add_make_command},       {"info", cli::add_info_command},       {"probe", cli::add_probe_command},
    {"extract", cli::add_extract_command}, {"restub", cli::add_restub_command}, {"show", cli::add_show_command},
    {"render", cli::add_render_command},
};

// Only the command named first is set up, the only one a run needs; all of
// them for the overall help and for a command line that names none.
void add_commands(CLI::App& app, int argc, char** argv) {
    for (const Command& command : COMMANDS)
        if (argc > 1 && argv[1] == command.name) return command.add(app);
    for (const Command& command : COMMANDS) command.add(app);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes self-displaying DOS screen files: one MZ executable that holds a small "
                 "viewer and one stored screen, shown when the file is run under DOS.",
                 "vitrine"};
    app.footer(cli::help_footer(EXAMPLES));
    app.set_version_flag("--version", "vitrine " VITRINE_VERSION, "Print the version and exit");
    app.require_subcommand(1);
    add_commands(app, argc, argv);
    const bool show = argc > 1 && std::string_view(argv[1]) == "show";
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        fmt::print(stderr, "vitrine: {} (see 'vitrine --help')\n", charset::escaped(e.what()));
        return show ? SHOW_USAGE : EXIT_USAGE;
    } catch (const cli::ExitWith& e) {
        return e.code;
    } catch (const std::exception& e) {
        fmt::print(stderr, "vitrine: {}\n", charset::escaped(e.what()));
        return show ? SHOW_FAILED : EXIT_FAILED;
    }
    return 0;
}
