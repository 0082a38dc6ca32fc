#pragma once
// The characters of code page 437, the IBM PC's own, as Unicode.

#include <array>

namespace import {

extern const std::array<char16_t, 256> CP437_UNICODE;

}  // namespace import
