#pragma once
// Which adapters show a screen file: the file run by its own viewer on the
// simulated PC of every adapter preset, as make checks what it writes.

#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace cli {

struct PresetRun {
    std::string preset;
    bool shown = false;    // the viewer drew the screen and waited for a key
    std::string message;   // else what it printed, on one line
};

// `program_path` is the name DOS gives the program, for its messages.
std::vector<PresetRun> runs_on_every_preset(std::span<const u8> file, const std::string& program_path);

// The adapters of the presets that showed it, as one phrase: "a VESA BIOS
// or an S3-style BIOS", "a colour adapter (CGA, EGA or VGA)".
std::string adapters_that_show(const std::vector<PresetRun>& runs);

// As info says it: "every adapter preset", the adapters that show it, or
// "none: the viewer says "...""; the message is that of the first preset.
std::string shown_by(const std::vector<PresetRun>& runs);

}  // namespace cli
