#pragma once
// One routine of the 8086 viewer's module run alone under libx86emu, in a
// flat megabyte of its own: the module at MODULE_SEGMENT, the caller's data
// where the registers point, a near call into the routine that returns to a
// halt. Every read and write is noted, so that a test can tell where the
// routine reached.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace testing_support {

using RoutineRegisters = platform::Regs;

class ModuleRoutine {
public:
    static constexpr u16 MODULE_SEGMENT = 0x1000;

    // Throws std::logic_error when the module has no such label.
    explicit ModuleRoutine(std::string_view label);

    std::vector<u8>& memory() { return memory_; }
    static u32 linear(u16 segment, u16 offset) { return u32(segment) * 16 + offset; }

    // Runs it from these registers to its return; throws std::runtime_error
    // when it does not return within a budget of instructions.
    RoutineRegisters run(const RoutineRegisters& in);

    // Of the last run: instructions executed, and the addresses outside the
    // module and its stack that it read or wrote, in order.
    std::uint64_t instructions() const { return instructions_; }
    const std::vector<u32>& reads() const { return reads_; }
    const std::vector<u32>& writes() const { return writes_; }

private:
    friend struct RoutineAccess;
    u16 entry_ = 0;
    std::vector<u8> memory_;
    std::uint64_t instructions_ = 0;
    std::vector<u32> reads_, writes_;
};

}  // namespace testing_support
