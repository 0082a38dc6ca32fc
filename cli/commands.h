#pragma once
// Each subcommand of `vitrine` adds itself to the application.

#include <CLI/CLI.hpp>

namespace cli {

void add_make_command(CLI::App& app);
void add_info_command(CLI::App& app);

}  // namespace cli
