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

std::string wrapped(std::string_view text, std::size_t width) {
    std::string out;
    std::size_t line = 0;
    while (!text.empty()) {
        const std::size_t end = text.find(' ');
        const std::string_view word = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (word.empty()) continue;
        if (line > 0 && line + 1 + word.size() > width) {
            out += '\n';
            line = 0;
        } else if (line > 0) {
            out += ' ';
            ++line;
        }
        out += word;
        line += word.size();
    }
    return out;
}

}  // namespace cli
