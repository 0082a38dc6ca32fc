#pragma once
// A simulated run that cannot go on: the viewer hangs, waits for a key that
// nobody will type, or was given something DOS would not load.

#include <stdexcept>

namespace sim {

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace sim
