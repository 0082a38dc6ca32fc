#include "sim/trace.h"

#include <fmt/format.h>

namespace sim {

namespace {
std::string registers(const platform::Regs& r) {
    return fmt::format("ax={:04X} bx={:04X} cx={:04X} dx={:04X} si={:04X} di={:04X} bp={:04X} ds={:04X} es={:04X}{}",
                       r.ax, r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.ds, r.es, r.carry ? " cf" : "");
}
}  // namespace

std::string TraceEvent::to_string() const {
    const char* shown = visible ? "visible" : "dark";
    switch (kind) {
    case Kind::port_write: return fmt::format("{:6} {:7} out {:04X} {:02X}", tick, shown, port, value);
    case Kind::port_read: return fmt::format("{:6} {:7} in {:04X} {:02X}", tick, shown, port, value);
    case Kind::interrupts_off: return fmt::format("{:6} {:7} cli", tick, shown);
    case Kind::interrupts_on: return fmt::format("{:6} {:7} sti", tick, shown);
    case Kind::interrupt: break;
    }
    return fmt::format("{:6} {:7} int {:02X} {} -> {}", tick, shown, number, registers(in), registers(out));
}

std::string Trace::to_string() const {
    std::string text;
    for (const auto& event : events_) text += event.to_string() + "\n";
    return text;
}

}  // namespace sim
