#include "support/defined_registers.h"

#include <cstdio>
#include <sstream>

namespace testing_support {

namespace {

DefinedRegisters video_bios(const platform::Regs& r) {
    const u8 al = low_byte(r.ax);
    switch (high_byte(r.ax)) {
    case 0x00: return {AX};                          // set mode
    case 0x01: return {AH | CX};                     // cursor shape
    case 0x02: return {AH | BH | DX};                // cursor position, page 0
    case 0x03: return {AH | BH, CX};                 // the cursor shape read
    case 0x05: return {AX};                          // display page
    case 0x06: return {AX | BH | CX | DX};           // scroll up: lines, attribute, corners
    case 0x0B: return {AH | BX};                     // colour select: which, value
    case 0x10:
        switch (al) {
        case 0x00: return {AX | BX};                 // one attribute register: index, value
        case 0x02: return {AX | ES | DX};            // palette and overscan from ES:DX
        case 0x03: return {AX | BL};                 // blink or intensity
        case 0x07: return {AX | BL, BH};             // read one palette register
        case 0x12: return {AX | BX | CX | ES | DX};  // DAC block: first, count, ES:DX
        default: return {AX};
        }
    case 0x11:
        switch (al) {
        case 0x03: return {AX | BL};                           // character map select
        case 0x10: return {AX | BX | CX | DX | ES | BP};      // load a font: height, block, count, first, ES:BP
        case 0x11: case 0x12: return {AX | BL};               // ROM font into block BL
        case 0x30: return {AX | BH | DL, DL};                 // font information; DL preset 0 reads as none
        default: return {AX};
        }
    case 0x12: return {AX | BL};                     // alternate select: AL for the function BL
    case 0x1A: return {AX, AL};                      // display combination
    case 0x4F:
        switch (al) {
        case 0x00: return {AX | ES | DI, AX};        // controller information into ES:DI
        case 0x01: return {AX | CX | ES | DI, AX};   // mode information
        case 0x02: return {AX | BX};                 // set mode
        default: return {AX};
        }
    default: return {AX};
    }
}

DefinedRegisters dos(const platform::Regs& r) {
    switch (high_byte(r.ax)) {
    case 0x06: return {AH | DL, AL};                 // console input without wait
    case 0x07: return {AH, AL};                      // input without echo
    case 0x09: return {AH | DS | DX};                // print up to '$'
    case 0x0C: return {AX, AL};                      // type-ahead emptied, then AL's input
    case 0x1A: return {AH | DS | DX};                // transfer area
    case 0x30: return {AH, AL};                      // version
    case 0x33: return low_byte(r.ax) == 0x01 ? DefinedRegisters{AX | DL} : DefinedRegisters{AX, DL};
    case 0x48: return {AH | BX, AX | CARRY};         // allocate
    case 0x4A: return {AH | BX | ES, CARRY};         // resize
    case 0x4C: return {AX};                          // terminate with AL
    case 0x4E: return {AH | CX | DS | DX, CARRY};    // find first
    default: return {AX};
    }
}

platform::Regs kept(const platform::Regs& r, unsigned parts) {
    auto byte = [parts](u8 value, unsigned part) { return (parts & part) ? value : u8{0}; };
    auto word = [parts](u16 value, unsigned part) { return (parts & part) ? value : u16{0}; };
    platform::Regs k;
    k.ax = make_word(byte(high_byte(r.ax), AH), byte(low_byte(r.ax), AL));
    k.bx = make_word(byte(high_byte(r.bx), BH), byte(low_byte(r.bx), BL));
    k.cx = make_word(byte(high_byte(r.cx), CH), byte(low_byte(r.cx), CL));
    k.dx = make_word(byte(high_byte(r.dx), DH), byte(low_byte(r.dx), DL));
    k.si = word(r.si, SI);
    k.di = word(r.di, DI);
    k.bp = word(r.bp, BP);
    k.ds = word(r.ds, DS);
    k.es = word(r.es, ES);
    k.carry = (parts & CARRY) && r.carry;
    return k;
}

}  // namespace

DefinedRegisters defined_registers(u8 number, const platform::Regs& in, u16 extended_mode_call) {
    switch (number) {
    case 0x10:
        if (extended_mode_call != 0 && in.ax == extended_mode_call) return {AX | BL};
        return video_bios(in);
    case 0x16: return {AX | BX | DL, BX | DL};       // the resident tool's query and answer (CX: below)
    case 0x1A: return {AH, DX};                      // the tick count
    case 0x21: return dos(in);
    default: return {AX | BX | CX | DX | SI | DI | BP | DS | ES | CARRY};
    }
}

sim::TraceEvent defined_event(sim::TraceEvent event, u16 extended_mode_call) {
    if (event.kind != sim::TraceEvent::Kind::interrupt) return event;
    DefinedRegisters defined = defined_registers(event.number, event.in, extended_mode_call);
    // The tool's CX counts only when its BX says so.
    if (event.number == 0x16 && event.out.bx >= 0x0630) defined.out |= CX;
    event.in = kept(event.in, defined.in);
    event.out = kept(event.out, defined.out);
    return event;
}

std::string defined_trace(const sim::Trace& trace, u16 extended_mode_call) {
    std::string text;
    for (const sim::TraceEvent& event : trace.events()) text += defined_event(event, extended_mode_call).to_string() + "\n";
    return text;
}

namespace {

// The registers of "ax=... es=...[ cf]" at `text`; false when they are not there.
bool parse_registers(const char* text, platform::Regs& r, int& length) {
    unsigned ax, bx, cx, dx, si, di, bp, ds, es;
    length = 0;
    if (std::sscanf(text, "ax=%4x bx=%4x cx=%4x dx=%4x si=%4x di=%4x bp=%4x ds=%4x es=%4x%n", &ax, &bx, &cx, &dx, &si,
                    &di, &bp, &ds, &es, &length) != 9)
        return false;
    r = {static_cast<u16>(ax), static_cast<u16>(bx), static_cast<u16>(cx), static_cast<u16>(dx), static_cast<u16>(si),
         static_cast<u16>(di), static_cast<u16>(bp), static_cast<u16>(ds), static_cast<u16>(es)};
    r.carry = std::string_view(text + length).starts_with(" cf");
    if (r.carry) length += 3;
    return true;
}

// An interrupt line of the trace as an event; other lines are kept as they are.
std::string defined_line(const std::string& line, u16 extended_mode_call) {
    sim::TraceEvent event;
    char shown[8];
    unsigned tick, number;
    int at = 0, length = 0;
    if (std::sscanf(line.c_str(), "%u %7s int %2x %n", &tick, shown, &number, &at) != 3 || at == 0) return line;
    if (!parse_registers(line.c_str() + at, event.in, length)) return line;
    at += length;
    if (line.compare(static_cast<std::size_t>(at), 4, " -> ") != 0) return line;
    if (!parse_registers(line.c_str() + at + 4, event.out, length)) return line;
    event.tick = tick;
    event.visible = std::string_view(shown) == "visible";
    event.number = static_cast<u8>(number);
    return defined_event(event, extended_mode_call).to_string();
}

}  // namespace

std::string defined_trace_text(const std::string& text, u16 extended_mode_call) {
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) out += defined_line(line, extended_mode_call) + "\n";
    return out;
}

}  // namespace testing_support
