#pragma once
// Bits into bytes as deflate packs them: the first bit in the lowest bit of
// each byte.

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace render::png {

class BitWriter {
public:
    explicit BitWriter(std::vector<u8>& out) : out_(out) {}

    // `count` (at most 32) low bits of `bits`, lowest first.
    void put(u32 bits, unsigned count) {
        buffer_ |= std::uint64_t{bits} << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i) out_.push_back(static_cast<u8>(buffer_ >> (8 * i)));
            buffer_ >>= 32;
            filled_ -= 32;
        }
    }

    // Up to the next whole byte with zero bits, as stored blocks and the end
    // of the stream need.
    void align() {
        while (filled_ > 0) {
            out_.push_back(static_cast<u8>(buffer_));
            buffer_ >>= 8;
            filled_ = filled_ > 8 ? filled_ - 8 : 0;
        }
    }

private:
    std::vector<u8>& out_;
    std::uint64_t buffer_ = 0;
    unsigned filled_ = 0;
};

}  // namespace render::png
