#pragma once
// Every interrupt call and port write of a run, with the tick and whether the
// picture was visible, so tests can check order and compare two runs.

#include <string>
#include <vector>

#include "platform/platform.h"

namespace sim {

struct TraceEvent {
    enum class Kind { interrupt, port_write } kind = Kind::interrupt;
    u32 tick = 0;
    bool visible = false;
    u8 number = 0;  // interrupt number
    platform::Regs in, out;
    u16 port = 0;
    u8 value = 0;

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
