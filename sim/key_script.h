#pragma once
// Keys written as text for scripts and tests: "y", "Y", "{esc}", "{f1}",
// "{alt-x}", and "{tick N}" for a key that arrives at a fixed time.

#include <optional>
#include <string_view>
#include <vector>

#include "sim/keyboard.h"

namespace sim {

struct ScriptedKey {
    Key key;
    // Ticks after the picture came on; without one, the key is typed when the
    // viewer waits for a key with nothing typed ahead.
    std::optional<u32> tick;
    friend bool operator==(const ScriptedKey&, const ScriptedKey&) = default;
};

// Throws std::invalid_argument naming the first key it cannot read.
std::vector<ScriptedKey> parse_key_script(std::string_view script);

}  // namespace sim
