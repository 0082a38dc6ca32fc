#pragma once
// Types a key script into a machine the way a patient user would: each
// untimed key as soon as the viewer waits for a key with nothing typed ahead,
// each timed key at its tick after the viewer began to wait.

#include <functional>
#include <vector>

#include "sim/key_script.h"

namespace sim {

class Machine;

// `on_wait_start` runs once, when the viewer first looks at the clock to wait;
// `on_key_wait` each time it then waits for a key with nothing typed ahead,
// before the next key is typed.
void feed_keys(Machine& machine, std::vector<ScriptedKey> keys, std::function<void()> on_wait_start = {},
               std::function<void()> on_key_wait = {});

}  // namespace sim
