#pragma once
// What the program did on the bus, with the tick and whether the picture
// was visible, so tests can check order and compare two runs: every
// interrupt call and port write, and on request every port read and every
// change of the interrupt flag.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace sim {

enum class TraceDetail {
    none,   // nothing kept
    calls,  // interrupt calls and port writes
    all,    // those, port reads, CLI and STI
};

struct TraceEvent {
    enum class Kind { interrupt, port_write, port_read, interrupts_off, interrupts_on } kind = Kind::interrupt;
    u32 tick = 0;
    bool visible = false;
    u8 number = 0;  // interrupt number
    platform::Regs in, out;
    u16 port = 0;
    u8 value = 0;

    // One line: TICK, "visible" or "dark", then "int NN REGISTERS -> REGISTERS",
    // "in PORT VALUE", "out PORT VALUE", "cli" or "sti"; numbers in hexadecimal.
    std::string to_string() const;
};

class Trace {
public:
    void add(const TraceEvent& event) { events_.push_back(event); }
    const std::vector<TraceEvent>& events() const { return events_; }
    std::string to_string() const;

private:
    std::vector<TraceEvent> events_;
};

}  // namespace sim
