#pragma once
// Little-endian words in byte buffers, as the screen file stores them.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/types.h"

namespace writer {

inline void put16(std::span<u8> bytes, std::size_t offset, u16 value) {
    bytes[offset] = low_byte(value);
    bytes[offset + 1] = high_byte(value);
}

inline void append16(std::vector<u8>& bytes, u16 value) {
    bytes.push_back(low_byte(value));
    bytes.push_back(high_byte(value));
}

inline u16 get16(std::span<const u8> bytes, std::size_t offset) {
    return make_word(bytes[offset + 1], bytes[offset]);
}

template <class Bytes> void append(std::vector<u8>& out, const Bytes& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace writer
