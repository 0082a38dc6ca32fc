#pragma once
// Numbers as users write them for a PC: decimal (132), C style (0x10A) or
// with the assembler's h (10Ah).

#include <optional>
#include <string>

namespace cli {

// The value, or nothing when the text is not such a number up to `most`.
std::optional<unsigned long> pc_number(const std::string& text, unsigned long most);

}  // namespace cli
