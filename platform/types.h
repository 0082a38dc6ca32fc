#pragma once
// Fixed-width integers for code that must build without any standard header.

using u8 = unsigned char;
using u16 = unsigned short;
using u32 = unsigned int;

static_assert(sizeof(u8) == 1 && sizeof(u16) == 2 && sizeof(u32) == 4);

constexpr u8 low_byte(u16 w) { return static_cast<u8>(w & 0xFF); }
constexpr u8 high_byte(u16 w) { return static_cast<u8>(w >> 8); }
constexpr u16 make_word(u8 high, u8 low) { return static_cast<u16>((high << 8) | low); }
