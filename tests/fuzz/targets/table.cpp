#include <cstdio>
#include <cstdlib>
#include <string>

#include "targets.h"

namespace fuzz {

const std::vector<Target>& all_targets() {
    static const std::vector<Target> targets = {
#define VITRINE_FUZZ_TARGET(name) {#name, name},
#include "targets/list.h"
#undef VITRINE_FUZZ_TARGET
    };
    return targets;
}

TargetFunction target_named(std::string_view name) {
    for (const Target& target : all_targets())
        if (target.name == name) return target.run;
    fail("no fuzz target is named " + std::string(name));
}

void fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

void require_one_line(const std::exception& error) {
    const std::string_view message = error.what();
    require(!message.empty(), "an error without a message");
    if (message.find('\n') != std::string_view::npos)
        fail("an error message of more than one line: " + std::string(message));
}

}  // namespace fuzz
