#include <fmt/core.h>

#include "cli/commands.h"

namespace cli {

std::string help_footer(std::string_view examples) {
    return fmt::format("{}\n\n"
                       "Exit status:\n"
                       "  0  done\n"
                       "  1  failed: one line on standard error says why\n"
                       "  2  wrong usage",
                       examples);
}

}  // namespace cli
