// vitrine: makes and inspects self-displaying DOS screen files.
#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cstdio>
#include <exception>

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

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes self-displaying DOS screen files: one MZ executable that holds a small "
                 "viewer and one stored screen, shown when the file is run under DOS.",
                 "vitrine"};
    app.footer(cli::help_footer(EXAMPLES));
    app.require_subcommand(1);
    cli::add_make_command(app);
    cli::add_info_command(app);
    cli::add_probe_command(app);
    cli::add_extract_command(app);
    cli::add_restub_command(app);
    cli::add_show_command(app);
    cli::add_render_command(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        fmt::print(stderr, "vitrine: {} (see 'vitrine --help')\n", e.what());
        return app.got_subcommand("show") ? SHOW_USAGE : EXIT_USAGE;
    } catch (const cli::ExitWith& e) {
        return e.code;
    } catch (const std::exception& e) {
        fmt::print(stderr, "vitrine: {}\n", e.what());
        return app.got_subcommand("show") ? SHOW_FAILED : EXIT_FAILED;
    }
    return 0;
}
