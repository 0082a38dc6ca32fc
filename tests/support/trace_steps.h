#pragma once
// Events of a run's trace, named as the tests look for them.

#include <functional>
#include <string>
#include <vector>

#include "sim/trace.h"

namespace trace_steps {

struct Step {
    std::string name;
    std::function<bool(const sim::TraceEvent&)> matches;
};

// INT number with this AX (and BX, when given).
Step call(u8 number, u16 ax);
Step call(u8 number, u16 ax, u16 bx);
Step port_write(u16 port, u8 value);
// The picture turned on: the attribute controller's palette address source,
// or video enable in the mode-control register of a CGA or MDA.
Step picture_on();
// A mode set: INT 10h AH = 00h, or VBE function 02h.
bool is_mode_set(const sim::TraceEvent& event);
bool is_dac_write(const sim::TraceEvent& event);

// Where each step occurs, each after the one before; a missing step fails
// the test and ends the list there.
std::vector<std::size_t> find_in_order(const std::vector<sim::TraceEvent>& events, const std::vector<Step>& steps,
                                       std::size_t from = 0);
// Where the first event from `from` on that matches lies, or the end.
std::size_t find_next(const std::vector<sim::TraceEvent>& events, const Step& step, std::size_t from = 0);

}  // namespace trace_steps
