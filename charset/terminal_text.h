#pragma once
// Text from a file on its way to a terminal: nothing in it may act as a
// control (ESC sequences, BEL, OSC titles and clipboard writes).

#include <string>
#include <string_view>

#include "platform/types.h"

namespace charset {

// The text with every control byte (C0, DEL, UTF-8's C1) and every byte that
// is not UTF-8 written as \xHH; the rest of UTF-8 as it is.
std::string escaped(std::string_view text);

// What DOS wrote to its console, as UTF-8: CP437 with the ROM's glyphs for
// the control characters, except CR, LF, BS and TAB, which move the cursor
// as DOS moves it.
std::string console_text(std::string_view cp437);

}  // namespace charset
