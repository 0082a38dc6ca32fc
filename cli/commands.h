#pragma once
// Each subcommand of `vitrine` adds itself to the application.

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace cli {

void add_make_command(CLI::App& app);
void add_info_command(CLI::App& app);
void add_probe_command(CLI::App& app);
void add_extract_command(CLI::App& app);
void add_restub_command(CLI::App& app);
void add_show_command(CLI::App& app);
void add_render_command(CLI::App& app);

// Thrown by a command whose exit status is its own, such as the viewer's.
struct ExitWith {
    int code;
};

// The footer of a command's help: its examples, then the exit status.
std::string help_footer(std::string_view examples);

// A paragraph of help broken into lines of at most `width` characters.
std::string wrapped(std::string_view text, std::size_t width);

}  // namespace cli
