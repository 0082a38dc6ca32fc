#include "targets/unchanged.h"

#include <algorithm>
#include <cstring>

namespace fuzz {

const std::vector<u8>& memory_copy(sim::Machine& machine) {
    static std::vector<u8> copy(sim::MEMORY_SIZE);
    std::memcpy(copy.data(), machine.memory().data(0), sim::MEMORY_SIZE);
    return copy;
}

void require_unchanged_outside(sim::Machine& machine, const std::vector<u8>& before, std::vector<Span> allowed,
                               std::string_view what) {
    std::sort(allowed.begin(), allowed.end(), [](Span a, Span b) { return a.start < b.start; });
    allowed.push_back({sim::MEMORY_SIZE, sim::MEMORY_SIZE});
    const u8* after = machine.memory().data(0);
    u32 from = 0;
    for (Span span : allowed) {
        const u32 to = std::min(span.start, sim::MEMORY_SIZE);
        if (to > from) require(std::memcmp(after + from, before.data() + from, to - from) == 0, what);
        from = std::max(from, std::min(span.end, sim::MEMORY_SIZE));
    }
}

sim::MachineConfig quick_machine() {
    sim::MachineConfig config;
    config.video = sim::video_preset("mda");
    config.dos.free_paragraphs = 0x2000;
    return config;
}

}  // namespace fuzz
