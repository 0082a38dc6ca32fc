#include "sim/machine.h"

#include <fmt/format.h>

#include "sim/run_error.h"

namespace sim {

namespace {
constexpr u32 TICK_WORD = 0x46C;
constexpr u32 MODE_CONTROL_COPY = 0x465;
constexpr u32 VIDEO_START = 0xA0000;
constexpr u32 VIDEO_END = 0xC0000;

bool in_video_window(u32 address) { return address >= VIDEO_START && address < VIDEO_END; }

bool inside(u32 address, u16 segment, u16 paragraphs) {
    u32 start = u32(segment) * 16;
    return address >= start && address < start + u32(paragraphs) * 16;
}
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      clock_(memory_, config.tick_budget),
      dos_(memory_, clock_, keyboard_, config.dos),
      video_(memory_, clock_, config.video) {
    clock_.set_on_tick([this](u32 tick) {
        keyboard_.deliver_due(tick);
        if (tick_observer_) tick_observer_(tick);
    });
    video_.reset();
}

void Machine::load(std::span<const u8> file, std::string_view command_tail, std::string_view program_path) {
    start_ = dos_.load(file, command_tail, program_path);
    stack_seg_ = start_.ss;
    stack_ptr_ = start_.sp;
}

void Machine::interrupt(u8 number, platform::Regs& r) {
    if (interrupt_observer_) interrupt_observer_(number, r);
    TraceEvent event;
    event.tick = clock_.ticks();
    event.visible = video_.picture_visible();
    event.number = number;
    event.in = r;
    switch (number) {
    case 0x10: video_.int10(r); break;
    case 0x16: int16(r); break;
    case 0x1A: int1a(r); break;
    case 0x21:
        if (!dos_.int21(r)) terminated_ = true;
        break;
    default: break;
    }
    event.out = r;
    trace_.add(event);
}

void Machine::int16(platform::Regs& r) {
    const ResidentTool& tool = config_.resident_tool;
    if (r.ax == 0x5441 && tool.present) {
        r.dx = make_word(high_byte(r.dx), tool.dl);
        r.bx = tool.bx;
        r.cx = tool.cx;
    }
}

void Machine::int1a(platform::Regs& r) {
    if (high_byte(r.ax) != 0x00) return;
    clock_.observe();
    r.cx = static_cast<u16>(clock_.ticks() >> 16);
    r.dx = static_cast<u16>(clock_.ticks());
    r.ax = make_word(high_byte(r.ax), 0);
}

u8 Machine::port_in(u16 port) {
    u8 value = 0xFF;
    // A program polling a port that no card answers waits on the clock, so a
    // stuck wait ends at the tick budget.
    if (!video_.read_port(port, value)) clock_.observe_port();
    return value;
}

void Machine::port_out(u16 port, u8 value) {
    TraceEvent event;
    event.kind = TraceEvent::Kind::port_write;
    event.tick = clock_.ticks();
    event.visible = video_.picture_visible();
    event.port = port;
    event.value = value;
    trace_.add(event);
    video_.write_port(port, value);
}

u8 Machine::read8(u32 address) {
    if (address == TICK_WORD) clock_.observe();
    if (in_video_window(address) && video_.owns_memory(address)) return video_.read_memory(address);
    return memory_.get(address);
}

void Machine::write8(u32 address, u8 value) {
    if (in_video_window(address)) {
        if (video_.owns_memory(address)) video_.write_memory(address, value);
        return;  // else no card answers there
    }
    if (!owned_by_program(address))
        throw RunError(fmt::format("the viewer wrote {:02X}h to {:05X}h, outside the memory it owns", value, address));
    memory_.set(address, value);
}

// The program block (with the PSP), the blocks DOS gave it, and the BIOS's
// copy of the mode-control register, which the viewer keeps itself.
bool Machine::owned_by_program(u32 address) const {
    if (address == MODE_CONTROL_COPY) return true;
    if (inside(address, start_.psp, dos_.program_block_paragraphs())) return true;
    for (const auto& block : dos_.allocated_blocks())
        if (inside(address, block.segment, block.paragraphs)) return true;
    return false;
}

void Machine::switch_stack(u16 seg, u16 sp) {
    stack_seg_ = seg;
    stack_ptr_ = sp;
}

}  // namespace sim
