#include "cli/adapter_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "cli/simulated_run.h"
#include "reader/screen_file_reader.h"
#include "sim/screen_file_run.h"

namespace cli {
namespace {

// The groups of presets that a screen is typically shown by, as a reader
// names them.
struct Group {
    std::vector<std::string> presets;
    const char* name;
};

const std::array<Group, 8> GROUPS = {{
    {{"svga", "svga-s3"}, "a VESA BIOS or an S3-style BIOS"},
    {{"svga"}, "a VESA BIOS"},
    {{"hercules"}, "a Hercules card"},
    {{"cga", "ega", "vga", "svga", "svga-s3"}, "a colour adapter (CGA, EGA or VGA)"},
    {{"ega", "ega-mono", "vga", "vga-mono", "svga", "svga-s3"}, "an EGA or VGA"},
    {{"ega", "vga", "svga", "svga-s3"}, "an EGA or VGA with a colour display"},
    {{"vga", "vga-mono", "svga", "svga-s3"}, "a VGA"},
    {{"vga", "svga", "svga-s3"}, "a VGA with a colour display"},
}};

PresetRun run_on(std::span<const u8> file, const std::string& program_path, const std::string& preset) {
    sim::ScreenFileRun run;
    run.file = file;
    run.program_path = program_path;
    run.machine.video = sim::video_preset(preset);
    run.keys = {{sim::ENTER_KEY, std::nullopt}};
    // A played file: the check is of the screen, so a key ends the playback a
    // tick after it began.
    if (reader::plays_stream(file)) run.keys.insert(run.keys.begin(), {sim::ENTER_KEY, 1});
    const sim::RunShown shown = sim::run_screen_file(run);
    const bool drawn = shown.waiting && shown.exit_code != VIEWER_FAILED;
    return {preset, drawn, drawn ? std::string() : one_line(shown.console)};
}

}  // namespace

std::vector<PresetRun> runs_on_every_preset(std::span<const u8> file, const std::string& program_path) {
    std::vector<PresetRun> runs;
    for (const std::string& preset : sim::video_preset_names()) runs.push_back(run_on(file, program_path, preset));
    return runs;
}

std::string adapters_that_show(const std::vector<PresetRun>& runs) {
    std::vector<std::string> showing;
    for (const PresetRun& run : runs)
        if (run.shown) showing.push_back(run.preset);
    for (const Group& group : GROUPS)
        if (group.presets == showing) return group.name;
    return fmt::format("one of the adapter presets {}", fmt::join(showing, ", "));
}

std::string shown_by(const std::vector<PresetRun>& runs) {
    const auto shown = [](const PresetRun& run) { return run.shown; };
    if (std::all_of(runs.begin(), runs.end(), shown)) return "every adapter preset";
    if (std::none_of(runs.begin(), runs.end(), shown))
        return fmt::format("none: the viewer says \"{}\"", runs.front().message);
    return adapters_that_show(runs);
}

}  // namespace cli
