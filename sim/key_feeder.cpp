#include "sim/key_feeder.h"

#include <deque>
#include <memory>

#include "sim/machine.h"

namespace sim {

namespace {

constexpr u8 TIMER_INTERRUPT = 0x1A;

struct Feed {
    std::deque<ScriptedKey> keys;
    std::function<void()> on_wait_start, on_key_wait;
    bool waiting = false;
};

// Timed keys up to the next untimed one are scheduled together: they arrive
// whether or not the viewer waits.
void schedule_timed(Machine& machine, Feed& feed) {
    while (!feed.keys.empty() && feed.keys.front().tick) {
        machine.keyboard().schedule(machine.clock().ticks() + *feed.keys.front().tick, feed.keys.front().key);
        feed.keys.pop_front();
    }
}

}  // namespace

void feed_keys(Machine& machine, std::vector<ScriptedKey> keys, std::function<void()> on_wait_start,
               std::function<void()> on_key_wait) {
    auto feed = std::make_shared<Feed>();
    feed->keys.assign(keys.begin(), keys.end());
    feed->on_wait_start = std::move(on_wait_start);
    feed->on_key_wait = std::move(on_key_wait);
    machine.set_interrupt_observer([&machine, feed](u8 number, const platform::Regs& r) {
        if (feed->waiting || number != TIMER_INTERRUPT || (r.ax >> 8) != 0) return;
        feed->waiting = true;
        if (feed->on_wait_start) feed->on_wait_start();
        schedule_timed(machine, *feed);
    });
    machine.keyboard().set_wait_hook([&machine, feed] {
        if (!feed->waiting) return false;
        if (feed->on_key_wait) feed->on_key_wait();
        if (feed->keys.empty()) return false;
        if (feed->keys.front().tick) {
            schedule_timed(machine, *feed);
            return true;
        }
        machine.keyboard().type(feed->keys.front().key);
        feed->keys.pop_front();
        return true;
    });
}

}  // namespace sim
