#pragma once
// A simulated run that cannot go on: the viewer hangs, waits for a key that
// nobody will type, or was given something DOS would not load.

#include <stdexcept>

namespace sim {

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The viewer has not ended: it waits for a key that nobody will type, or it
// is still running when its time is up.
class StillRunningError : public RunError {
public:
    using RunError::RunError;
};

// The viewer read or wrote memory that is not its own to read or write: a
// fault of the viewer, not of the file it shows.
class MemoryGuardError : public RunError {
public:
    using RunError::RunError;
};

}  // namespace sim
