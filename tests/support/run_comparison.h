#pragma once
// Two runs of one scenario by two builds of the viewer, compared on all that
// a run leaves: exit code, console, what the monitor showed at each wait and
// after, the cursor, Ctrl-Break checking, memory (the state record among it)
// and the trace on the registers that each call defines.

#include <string>
#include <vector>

#include "support/scenarios.h"

namespace testing_support {

// One line for each way in which `image` differs from `reference`.
std::vector<std::string> run_differences(const ScenarioRun& image, const ScenarioRun& reference,
                                         u16 extended_mode_call);

}  // namespace testing_support
