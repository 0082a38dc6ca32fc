#pragma once
// XBin's header, as export writes it and the importer reads it: the
// signature, width and height (16-bit), font height and flags.

#include <cstddef>
#include <string_view>

#include "platform/types.h"

namespace writer {

constexpr std::string_view XBIN_SIGNATURE{"XBIN\x1A", 5};
constexpr std::size_t XBIN_HEADER_SIZE = 11;

constexpr u8 XBIN_PALETTE = 0x01;
constexpr u8 XBIN_FONT = 0x02;
constexpr u8 XBIN_COMPRESSED = 0x04;
constexpr u8 XBIN_NON_BLINK = 0x08;  // attribute bit 7 is a bright background
constexpr u8 XBIN_512_CHARACTERS = 0x10;

}  // namespace writer
