#pragma once
// The kinds of input a run of the viewer meets: the option tail (each option
// in either case, a key list with plain and extended entries), the keys
// typed (plain, extended, Ctrl-C, ESC, named in the list or not, in either
// case, the letters at the ends of the alphabet), and the kind of file. The
// random runs must meet every one of them.

#include <map>
#include <string>
#include <vector>

#include "support/scenarios.h"

namespace testing_support {

// Every class.
const std::vector<std::string>& input_classes();

// The classes that one run meets.
std::vector<std::string> classes_of(const Scenario& scenario);

// How many runs meet each class, every class among them.
std::map<std::string, std::size_t> class_counts(const std::vector<Scenario>& scenarios);

}  // namespace testing_support
