#include "sim/memory.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sim {

namespace {

// The part of [address, address + count) before the wrap at 1 MiB.
std::size_t before_wrap(u32 address, std::size_t count) {
    return std::min<std::size_t>(count, MEMORY_SIZE - (address & (MEMORY_SIZE - 1)));
}

}  // namespace

Memory::Memory(u32 fresh_start, u32 fresh_end, u8 pattern)
    : bytes_(static_cast<u8*>(std::calloc(MEMORY_SIZE, 1))) {
    if (!bytes_) throw std::bad_alloc();
    std::memset(bytes_.get() + fresh_start, pattern, fresh_end - fresh_start);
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
