#pragma once
// Whole runs of the viewer made at random: screens of every type, size and
// block, with and without vitrine's extension; command tails; key scripts;
// every adapter preset with the fuzz targets' knobs, DOS versions, memory,
// resident tools; and the loaded file changed where the writer would not
// (page counts, block lengths, row index). The same seed gives the same runs.

#include <vector>

#include "support/scenarios.h"

namespace testing_support {

std::vector<Scenario> random_scenarios(u32 seed, std::size_t count);

// The rarest of those cases, made on purpose: each reaches a branch of the
// viewer that random runs meet only now and then.
std::vector<Scenario> rare_scenarios();

}  // namespace testing_support
