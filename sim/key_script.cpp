#include "sim/key_script.h"

#include <array>
#include <charconv>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace sim {

namespace {

constexpr std::string_view SCAN_ROW_1 = "1234567890-=";
constexpr std::string_view SCAN_ROW_2 = "qwertyuiop[]";
constexpr std::string_view SCAN_ROW_3 = "asdfghjkl;'`";
constexpr std::string_view SCAN_ROW_4 = "\\zxcvbnm,./";

// Scan code of the key that types c on a US keyboard (0 when unknown).
u8 scan_code_of(char c) {
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::pair<std::string_view, u8> rows[] = {
        {SCAN_ROW_1, 0x02}, {SCAN_ROW_2, 0x10}, {SCAN_ROW_3, 0x1E}, {SCAN_ROW_4, 0x2B}};
    for (auto [row, first] : rows) {
        auto at = row.find(lower);
        if (at != std::string_view::npos) return static_cast<u8>(first + at);
    }
    return c == ' ' ? 0x39 : 0;
}

const std::array<std::pair<std::string_view, Key>, 15> NAMED_KEYS = {{
    {"esc", ESC_KEY}, {"enter", ENTER_KEY}, {"ctrl-c", CTRL_C_KEY},
    {"up", extended_key(0x48)}, {"down", extended_key(0x50)}, {"left", extended_key(0x4B)},
    {"right", extended_key(0x4D)}, {"home", extended_key(0x47)}, {"end", extended_key(0x4F)},
    {"pgup", extended_key(0x49)}, {"pgdn", extended_key(0x51)}, {"ins", extended_key(0x52)},
    {"del", extended_key(0x53)}, {"tab", Key{0x09, 0x0F}}, {"space", Key{0x20, 0x39}},
}};

std::optional<u32> number(std::string_view text) {
    u32 value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<Key> named_key(std::string_view name) {
    for (const auto& [key_name, key] : NAMED_KEYS)
        if (name == key_name) return key;
    if (name.size() >= 2 && name[0] == 'f') {
        auto n = number(name.substr(1));
        if (n && *n >= 1 && *n <= 10) return extended_key(static_cast<u8>(0x3B + *n - 1));
    }
    if (name.size() == 5 && name.starts_with("alt-")) {
        u8 scan = scan_code_of(name[4]);
        if (scan != 0 && std::isalnum(static_cast<unsigned char>(name[4]))) {
            // Alt with a digit row key has its own scan codes, 78h-83h.
            if (std::isdigit(static_cast<unsigned char>(name[4]))) scan = static_cast<u8>(scan + 0x76);
            return extended_key(scan);
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<ScriptedKey> parse_key_script(std::string_view script) {
    std::vector<ScriptedKey> keys;
    std::optional<u32> next_tick;
    for (std::size_t at = 0; at < script.size();) {
        if (script[at] != '{') {
            char c = script[at++];
            keys.push_back({Key{static_cast<u8>(c), scan_code_of(c)}, std::exchange(next_tick, std::nullopt)});
            continue;
        }
        std::size_t close = script.find('}', at);
        if (close == std::string_view::npos) throw std::invalid_argument("key list: '{' without '}'");
        std::string_view name = script.substr(at + 1, close - at - 1);
        at = close + 1;
        if (name.starts_with("tick ")) {
            next_tick = number(name.substr(5));
            if (!next_tick) throw std::invalid_argument("key list: {" + std::string(name) + "} needs a tick count");
            continue;
        }
        auto key = named_key(name);
        if (!key) throw std::invalid_argument("key list: unknown key {" + std::string(name) + "}");
        keys.push_back({*key, std::exchange(next_tick, std::nullopt)});
    }
    if (next_tick) throw std::invalid_argument("key list: {tick} is not followed by a key");
    return keys;
}

}  // namespace sim
