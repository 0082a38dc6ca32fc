// vitrine restub: the stored screen of a screen file, written again behind
// this build's viewer.
#include <fmt/core.h>

#include <cstdio>
#include <memory>
#include <string>

#include "charset/terminal_text.h"
#include "cli/commands.h"
#include "cli/made_report.h"
#include "cli/output.h"
#include "cli/stored_block.h"
#include "files/whole_file.h"
#include "writer/screen_file.h"
#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"

namespace cli {
namespace {

constexpr const char* EXAMPLES = R"(Examples:
  vitrine restub OLD.EXE -o NEW.EXE
  vitrine restub OLD.EXE -o - > NEW.EXE

Any file of the screen file layout will do, with its viewer's code below the
header or behind the data: its header, font/palette block and compressed
rows are read, decoded and stored again as make stores them, behind this
build's code. Fonts stored without a palette get the VGA's own colours.)";

struct RestubOptions {
    std::string input;
    std::string output;
};

void run_restub(const RestubOptions& o) {
    refuse_output_onto_inputs(o.output, {o.input});
    bool colours_supplied = false;
    const std::vector<u8> file = files::naming(o.input, [&] {
        const std::vector<u8> old = files::read_file(o.input);
        writer::StoredScreen screen = reader::stored_screen(reader::read_runnable_screen_file(old));
        colours_supplied = complete_block(screen);
        return writer::build_screen_file(screen);
    });
    if (colours_supplied)
        fmt::print(stderr, "vitrine: warning: {}: its fonts have no palette; the new file has the VGA's own colours\n",
                   charset::escaped(o.input));
    write_output(o.output, file, files::Sync::yes);
    std::fputs(made_report(o.output, reader::read_screen_file(file)).c_str(), report_stream(o.output));
}

}  // namespace

void add_restub_command(CLI::App& app) {
    auto options = std::make_shared<RestubOptions>();
    CLI::App* restub =
        app.add_subcommand("restub", "Rewrap the stored screen of a screen file with this build's viewer.");
    restub->add_option("OLD.EXE", options->input, "Screen file to read")->type_name("")->required();
    restub->add_option("-o,--output", options->output, "Screen file to write; - for standard output")
        ->type_name("NEW.EXE")
        ->required();
    restub->footer(help_footer(EXAMPLES));
    restub->callback([options] { run_restub(*options); });
}

}  // namespace cli
