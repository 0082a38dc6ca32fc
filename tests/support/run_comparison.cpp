#include "support/run_comparison.h"

#include <fmt/format.h>

#include <algorithm>

#include "record/viewer_state.h"
#include "support/defined_registers.h"

namespace testing_support {

namespace {

// The first line in which two texts differ, with its number.
std::string first_differing_line(const std::string& a, const std::string& b) {
    std::size_t line = 1, at = 0;
    while (true) {
        const std::size_t end_a = a.find('\n', at), end_b = b.find('\n', at);
        const std::string la = a.substr(at, end_a - at), lb = b.substr(at, end_b - at);
        if (la != lb) return fmt::format("line {}: {} | {}", line, la, lb);
        if (end_a == std::string::npos || end_b == std::string::npos) return fmt::format("line {}", line);
        at = end_a + 1;
        ++line;
    }
}

// The parts of the monitor that differ.
std::string monitor_parts(const sim::Snapshot& a, const sim::Snapshot& b) {
    std::string parts;
    auto part = [&parts](bool same, const char* name) {
        if (!same) parts += std::string(parts.empty() ? "" : ", ") + name;
    };
    part(a.visible == b.visible && a.kind == b.kind && a.mode == b.mode, "mode");
    part(a.columns == b.columns && a.rows == b.rows && a.char_height == b.char_height, "geometry");
    part(a.video == b.video && a.display_start == b.display_start, "video memory");
    part(a.attribute_palette == b.attribute_palette && a.overscan == b.overscan && a.dac == b.dac, "palette");
    part(a.font_block0 == b.font_block0 && a.font_block1 == b.font_block1 && a.char_map_select == b.char_map_select,
         "fonts");
    part(a.cursor == b.cursor, "cursor");
    part(a.blink == b.blink && a.colour_select == b.colour_select && a.colour_plane_enable == b.colour_plane_enable &&
             a.attribute_mode == b.attribute_mode,
         "attributes");
    return parts.empty() ? "its other fields" : parts;
}

void compare_display(std::vector<std::string>& out, const char* when, const DisplayState& a, const DisplayState& b) {
    if (!(a.screen == b.screen)) out.push_back(fmt::format("the monitor {}: {}", when, monitor_parts(a.screen, b.screen)));
    if (a.cursor_position != b.cursor_position) out.push_back(fmt::format("the cursor position {}", when));
    if (a.cursor_shape != b.cursor_shape) out.push_back(fmt::format("the cursor shape {}", when));
    if (a.break_checking != b.break_checking) out.push_back(fmt::format("Ctrl-Break checking {}", when));
}

}  // namespace

std::vector<std::string> run_differences(const ScenarioRun& image, const ScenarioRun& reference,
                                         u16 extended_mode_call) {
    std::vector<std::string> out;
    if (image.exit_code != reference.exit_code)
        out.push_back(fmt::format("exit code {} against {}", image.exit_code, reference.exit_code));
    if (image.console != reference.console) out.push_back("the console: " + image.console + " | " + reference.console);
    if (image.waiting.has_value() != reference.waiting.has_value()) out.push_back("whether it waited");
    else if (image.waiting) compare_display(out, "while waiting", *image.waiting, *reference.waiting);
    if (image.key_waits.size() != reference.key_waits.size()) out.push_back("the number of waits for a key");
    else
        for (std::size_t i = 0; i < image.key_waits.size(); ++i)
            if (!(image.key_waits[i] == reference.key_waits[i]))
                out.push_back(fmt::format("the monitor at key wait {}: {}", i,
                                          monitor_parts(image.key_waits[i], reference.key_waits[i])));
    compare_display(out, "after the run", image.after, reference.after);
    if (image.record != reference.record) out.push_back("the state record after the exit");
    const auto differs = std::mismatch(image.memory.begin(), image.memory.end(), reference.memory.begin(),
                                       reference.memory.end());
    if (differs.first != image.memory.end())
        out.push_back(fmt::format("memory from {:05X}h", differs.first - image.memory.begin()));
    const std::string a = defined_trace(image.trace, extended_mode_call);
    const std::string b = defined_trace(reference.trace, extended_mode_call);
    if (a != b) out.push_back("the trace, " + first_differing_line(a, b));
    return out;
}

}  // namespace testing_support
