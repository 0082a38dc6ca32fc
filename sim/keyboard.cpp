#include "sim/keyboard.h"

namespace sim {

void Keyboard::type(Key key) {
    if (buffer_.size() < BUFFER_KEYS) buffer_.push_back(key);
}

void Keyboard::deliver_due(u32 tick) {
    while (!scheduled_.empty() && scheduled_.begin()->first <= tick) {
        type(scheduled_.begin()->second);
        scheduled_.erase(scheduled_.begin());
    }
}

Key Keyboard::pop() {
    Key key = buffer_.front();
    buffer_.pop_front();
    return key;
}

}  // namespace sim
