#pragma once
// Keys from a terminal in raw mode: bytes and escape sequences as xterm and
// the Linux console send them, turned into PC keys.

#include <optional>
#include <string>
#include <vector>

#include "sim/keyboard.h"

namespace sim {

class TerminalKeys {
public:
    // Feeds bytes read from the terminal; returns the keys they complete.
    std::vector<Key> feed(const std::string& bytes);
    // A lone ESC is only known once no more bytes follow it.
    std::optional<Key> flush_pending();

private:
    std::optional<Key> decode_sequence(const std::string& sequence) const;
    std::string pending_;
};

}  // namespace sim
