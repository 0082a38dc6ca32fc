// libFuzzer's entry for one target, named at compile time by
// VITRINE_FUZZ_TARGET_NAME.

#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::TargetFunction run = fuzz::target_named(VITRINE_FUZZ_TARGET_NAME);
    run(fuzz::Input(data, size));
    return 0;
}
