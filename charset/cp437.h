#pragma once
// Code page 437, the IBM PC's character set, as Unicode: the ROM's glyphs for
// 00h-1Fh and 7Fh too. 00h, a blank cell, is a space.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace charset {

char32_t cp437_unicode(u8 character);

// A character of the Basic Multilingual Plane, as UTF-8.
void append_utf8(std::string& out, char32_t c);

// CP437 text as UTF-8.
std::string cp437_text(std::string_view cp437);

}  // namespace charset
