#include "platform/sim/memory.h"

namespace sim {

void Memory::copy_in(u32 address, std::span<const u8> src) {
    for (std::size_t i = 0; i < src.size(); ++i) set(address + static_cast<u32>(i), src[i]);
}

void Memory::fill(u32 address, std::size_t count, u8 value) {
    for (std::size_t i = 0; i < count; ++i) set(address + static_cast<u32>(i), value);
}

}  // namespace sim
