#pragma once
// The BIOS keyboard buffer of the simulated PC, and the keys that a test or
// a terminal will type into it.

#include <deque>
#include <functional>
#include <map>

#include "platform/types.h"

namespace sim {

struct Key {
    u8 ascii = 0;  // 0 for an extended key
    u8 scan = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

constexpr Key ESC_KEY{0x1B, 0x01};
constexpr Key CTRL_C_KEY{0x03, 0x2E};
constexpr Key ENTER_KEY{0x0D, 0x1C};
constexpr Key letter_key(char c) { return Key{static_cast<u8>(c), 0}; }
constexpr Key extended_key(u8 scan) { return Key{0, scan}; }

class Keyboard {
public:
    static constexpr std::size_t BUFFER_KEYS = 15;  // a full BIOS buffer drops the key

    // Types the key once the clock reaches the tick.
    void schedule(u32 tick, Key key) { scheduled_.emplace(tick, key); }
    void type(Key key);
    void deliver_due(u32 tick);
    bool has_scheduled() const { return !scheduled_.empty(); }

    bool empty() const { return buffer_.empty(); }
    Key pop();
    void flush() { buffer_.clear(); }

    // Asked when the program waits for a key and none is typed or scheduled:
    // it may type one and returns whether a key will come.
    void set_wait_hook(std::function<bool()> hook) { wait_hook_ = std::move(hook); }
    bool ask_for_key() { return wait_hook_ && wait_hook_(); }

private:
    std::deque<Key> buffer_;
    std::multimap<u32, Key> scheduled_;
    std::function<bool()> wait_hook_;
};

}  // namespace sim
