#include "charset/terminal_text.h"

#include <fmt/core.h>

#include "charset/cp437.h"

namespace charset {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `text` that is
// no control, or 0.
std::size_t printable_sequence(std::string_view text) {
    const auto c = static_cast<unsigned char>(text[0]);
    const std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (length == 0 || text.size() < length) return 0;
    char32_t code = c & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if (!is_continuation(next)) return 0;
        code = code << 6 | (next & 0x3F);
    }
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= lowest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    return valid && (code < 0x80 || code > 0x9F) ? length : 0;
}

}  // namespace

std::string escaped(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text[0]);
        std::size_t length = c >= 0x20 && c < 0x7F ? 1 : c >= 0x80 ? printable_sequence(text) : 0;
        if (length == 0) {
            out += fmt::format("\\x{:02X}", c);
            length = 1;
        } else {
            out += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return out;
}

std::string console_text(std::string_view cp437) {
    std::string out;
    for (const unsigned char c : cp437) {
        const bool moves = c == '\r' || c == '\n' || c == '\b' || c == '\t';
        append_utf8(out, moves || (c >= 0x20 && c < 0x7F) ? c : cp437_unicode(c));
    }
    return out;
}

}  // namespace charset
