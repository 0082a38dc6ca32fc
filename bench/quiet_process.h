#pragma once
// Whole processes for the benchmarks that time commands: started with their
// output thrown away, waited for, and refused unless they end with 0.

#include <sys/resource.h>

#include <string>
#include <vector>

namespace bench {

// Runs the command to its end and gives the resources it used. Throws
// std::runtime_error naming the command when it cannot start or fails.
rusage run_quietly(const std::vector<std::string>& arguments);

}  // namespace bench
