#pragma once
// Code page 437, the IBM PC's character set, as Unicode: the ROM's glyphs for
// 00h-1Fh and 7Fh too. 00h, a blank cell, is a space.

#include "platform/types.h"

namespace charset {

char32_t cp437_unicode(u8 character);

}  // namespace charset
