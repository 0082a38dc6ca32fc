#pragma once
// The fuzz targets: each takes arbitrary bytes, must neither crash nor hang
// nor break the bounds the sanitizers watch, and checks what it can of the
// result. A failed check prints what broke and aborts, which is what
// libFuzzer and the replay test both see. A target returns whether the input
// went the whole way (taken) rather than being refused.

#include <exception>
#include <span>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace fuzz {

using Input = std::span<const u8>;
using TargetFunction = bool (*)(Input);

#define VITRINE_FUZZ_TARGET(name) bool name(Input input);
#include "targets/list.h"
#undef VITRINE_FUZZ_TARGET

struct Target {
    std::string_view name;
    TargetFunction run;
};

const std::vector<Target>& all_targets();
// Aborts for a name that is not in the list.
TargetFunction target_named(std::string_view name);

[[noreturn]] void fail(std::string_view what);
inline void require(bool holds, std::string_view what) {
    if (!holds) fail(what);
}
// What a user is shown for bad input: one line, not empty.
void require_one_line(const std::exception& error);

}  // namespace fuzz
