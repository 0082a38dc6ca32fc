#include "sim/terminal_keys.h"

#include <array>
#include <string_view>
#include <utility>

namespace sim {

namespace {

const std::array<std::pair<std::string_view, u8>, 26> SEQUENCES = {{
    {"[A", 0x48}, {"[B", 0x50}, {"[C", 0x4D}, {"[D", 0x4B}, {"[H", 0x47}, {"[F", 0x4F},
    {"OA", 0x48}, {"OB", 0x50}, {"OC", 0x4D}, {"OD", 0x4B}, {"OH", 0x47}, {"OF", 0x4F},
    {"[1~", 0x47}, {"[2~", 0x52}, {"[3~", 0x53}, {"[4~", 0x4F}, {"[5~", 0x49}, {"[6~", 0x51},
    {"OP", 0x3B}, {"OQ", 0x3C}, {"OR", 0x3D}, {"OS", 0x3E},
    {"[15~", 0x3F}, {"[17~", 0x40}, {"[18~", 0x41}, {"[19~", 0x42},
}};
const std::array<std::pair<std::string_view, u8>, 2> MORE_SEQUENCES = {{{"[20~", 0x43}, {"[21~", 0x44}}};

bool sequence_complete(const std::string& s) {
    if (s.size() < 2) return false;
    if (s[1] == 'O') return s.size() >= 3;
    if (s[1] != '[') return true;
    if (s.size() < 3) return false;
    char last = s.back();
    return (last >= 'A' && last <= 'Z') || last == '~' || s.size() > 8;
}

Key plain_key(unsigned char c) {
    if (c == 0x7F) return Key{0x08, 0x0E};  // the terminal's backspace
    if (c == '\n' || c == '\r') return ENTER_KEY;
    return Key{c, 0};
}

}  // namespace

std::optional<Key> TerminalKeys::decode_sequence(const std::string& sequence) const {
    std::string_view body(sequence);
    body.remove_prefix(1);
    for (const auto& [text, scan] : SEQUENCES)
        if (body == text) return extended_key(scan);
    for (const auto& [text, scan] : MORE_SEQUENCES)
        if (body == text) return extended_key(scan);
    return std::nullopt;
}

std::vector<Key> TerminalKeys::feed(const std::string& bytes) {
    std::vector<Key> keys;
    for (unsigned char c : bytes) {
        if (!pending_.empty()) {
            pending_ += char(c);
            if (pending_.size() == 2 && c != '[' && c != 'O') {
                // ESC followed by a key: Alt is not modelled, both are typed.
                keys.push_back(ESC_KEY);
                pending_.clear();
                keys.push_back(plain_key(c));
                continue;
            }
            if (!sequence_complete(pending_)) continue;
            if (auto key = decode_sequence(pending_)) keys.push_back(*key);
            pending_.clear();
            continue;
        }
        if (c == 0x1B) pending_.assign(1, char(0x1B));
        else keys.push_back(plain_key(c));
    }
    return keys;
}

std::optional<Key> TerminalKeys::flush_pending() {
    bool lone_escape = pending_ == "\x1b";
    pending_.clear();
    if (lone_escape) return ESC_KEY;
    return std::nullopt;
}

}  // namespace sim
