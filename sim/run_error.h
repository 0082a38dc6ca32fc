#pragma once
// A simulated run that cannot go on: the viewer hangs, waits for a key that
// nobody will type, or was given something DOS would not load.

#include <stdexcept>
#include <string>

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

// The viewer read or wrote memory that is not its own to read or write. A
// write is a fault of the viewer; a read may come from a file whose stored
// record points the viewer elsewhere.
class MemoryGuardError : public RunError {
public:
    enum class Access { read, write };
    MemoryGuardError(Access access, const std::string& what) : RunError(what), access_(access) {}
    Access access() const { return access_; }

private:
    Access access_;
};

}  // namespace sim
