#include "sim/memory.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

// The part of [address, address + count) before the wrap at 1 MiB.
std::size_t before_wrap(u32 address, std::size_t count) {
    return std::min<std::size_t>(count, MEMORY_SIZE - (address & (MEMORY_SIZE - 1)));
}

}  // namespace

Memory::Memory(u32 fresh_start, u32 fresh_end, u8 pattern) {
    std::memset(bytes_.data(), 0, fresh_start);
    std::memset(bytes_.data() + fresh_start, pattern, fresh_end - fresh_start);
    std::memset(bytes_.data() + fresh_end, 0, MEMORY_SIZE - fresh_end);
}

void Memory::copy_in(u32 address, std::span<const u8> src) {
    std::size_t first = before_wrap(address, src.size());
    std::memcpy(data(address), src.data(), first);
    if (first < src.size()) copy_in(0, src.subspan(first));
}

void Memory::fill(u32 address, std::size_t count, u8 value) {
    std::size_t first = before_wrap(address, count);
    std::memset(data(address), value, first);
    if (first < count) fill(0, count - first, value);
}

}  // namespace sim
