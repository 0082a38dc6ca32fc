#include "support/trace_steps.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace trace_steps {

namespace {
bool is_call(const sim::TraceEvent& e, u8 number) {
    return e.kind == sim::TraceEvent::Kind::interrupt && e.number == number;
}
}  // namespace

Step call(u8 number, u16 ax) {
    return {fmt::format("INT {:02X}h AX={:04X}h", number, ax),
            [=](const sim::TraceEvent& e) { return is_call(e, number) && e.in.ax == ax; }};
}

Step call(u8 number, u16 ax, u16 bx) {
    return {fmt::format("INT {:02X}h AX={:04X}h BX={:04X}h", number, ax, bx),
            [=](const sim::TraceEvent& e) { return is_call(e, number) && e.in.ax == ax && e.in.bx == bx; }};
}

Step port_write(u16 port, u8 value) {
    return {fmt::format("OUT {:04X}h, {:02X}h", port, value), [=](const sim::TraceEvent& e) {
                return e.kind == sim::TraceEvent::Kind::port_write && e.port == port && e.value == value;
            }};
}

Step picture_on() {
    return {"picture on", [](const sim::TraceEvent& e) {
                if (e.kind != sim::TraceEvent::Kind::port_write) return false;
                if (e.port == 0x3C0) return e.value == 0x20;
                return (e.port == 0x3D8 || e.port == 0x3B8) && (e.value & 0x08) != 0;
            }};
}

bool is_mode_set(const sim::TraceEvent& e) { return is_call(e, 0x10) && (e.in.ax >> 8 == 0x00 || e.in.ax == 0x4F02); }

bool is_dac_write(const sim::TraceEvent& e) { return e.kind == sim::TraceEvent::Kind::port_write && e.port == 0x3C9; }

std::size_t find_next(const std::vector<sim::TraceEvent>& events, const Step& step, std::size_t from) {
    while (from < events.size() && !step.matches(events[from])) ++from;
    return from;
}

std::vector<std::size_t> find_in_order(const std::vector<sim::TraceEvent>& events, const std::vector<Step>& steps,
                                       std::size_t from) {
    std::vector<std::size_t> found;
    for (const Step& step : steps) {
        std::size_t at = find_next(events, step, from);
        if (at == events.size()) {
            ADD_FAILURE() << step.name << " does not follow the steps before it";
            return found;
        }
        found.push_back(at);
        from = at + 1;
    }
    return found;
}

}  // namespace trace_steps
