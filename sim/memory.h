#pragma once
// The 1 MiB address space of the simulated PC.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/types.h"

namespace sim {

constexpr u32 MEMORY_SIZE = 0x100000;

constexpr u32 linear_address(u16 seg, u16 off) { return ((u32(seg) << 4) + off) & (MEMORY_SIZE - 1); }

class Memory {
public:
    // Zeros, but for the bytes from `fresh_start` to `fresh_end`, which hold
    // `pattern`. The zeros come from the system as pages are first used, so
    // a run touches only the memory it uses.
    Memory(u32 fresh_start, u32 fresh_end, u8 pattern);

    u8 get(u32 address) const { return bytes_[address & (MEMORY_SIZE - 1)]; }
    void set(u32 address, u8 value) { bytes_[address & (MEMORY_SIZE - 1)] = value; }
    u16 get16(u32 address) const { return make_word(get(address + 1), get(address)); }
    void set16(u32 address, u16 value) {
        set(address, low_byte(value));
        set(address + 1, high_byte(value));
    }
    u8* data(u32 address) { return bytes_.get() + (address & (MEMORY_SIZE - 1)); }
    void copy_in(u32 address, std::span<const u8> src);
    void fill(u32 address, std::size_t count, u8 value);

private:
    struct Free {
        void operator()(u8* p) const { std::free(p); }
    };
    std::unique_ptr<u8[], Free> bytes_;
};

}  // namespace sim
