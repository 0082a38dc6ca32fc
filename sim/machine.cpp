#include "sim/machine.h"

#include <fmt/format.h>

#include <algorithm>

#include "sim/run_error.h"
#include "sim/video/video_rom.h"

namespace sim {

namespace {
constexpr u32 TICK_WORD = 0x46C;
constexpr u32 MODE_CONTROL_COPY = 0x465;
constexpr u32 BIOS_DATA_START = 0x400;
constexpr u32 BIOS_DATA_END = 0x500;
constexpr u32 VIDEO_START = 0xA0000;
constexpr u32 VIDEO_END = 0xC0000;
constexpr u32 VIDEO_ROM_START = u32(VIDEO_ROM_SEGMENT) << 4;
constexpr u32 VIDEO_ROM_END = VIDEO_ROM_START + 0x8000;
constexpr u32 SEGMENT_BYTES = 0x10000;

bool in_video_window(u32 address) { return address >= VIDEO_START && address < VIDEO_END; }

bool inside(u32 address, u16 segment, u16 paragraphs) {
    u32 start = u32(segment) * 16;
    return address >= start && address < start + u32(paragraphs) * 16;
}

// The linear bytes [first, first + bytes) of `bytes` from seg:off, when they
// neither wrap in the segment nor at the end of memory.
bool straight(u16 seg, u16 off, u32 bytes, u32& first) {
    first = linear_address(seg, off);
    return bytes != 0 && off + bytes <= SEGMENT_BYTES && first + bytes <= MEMORY_SIZE;
}

// Whether two ranges of that many bytes share one.
bool overlap(u32 a, u32 b, u32 bytes) { return a < b + bytes && b < a + bytes; }
bool overlaps_video(u32 first, u32 bytes) { return first < VIDEO_END && first + bytes > VIDEO_START; }

// What every PC's BIOS has beside what the simulated one answers: a call of
// one of these is a program that needs more than the simulated PC can give.
bool missing_keyboard_function(u8 ah) { return ah <= 0x05 || (ah >= 0x09 && ah <= 0x12); }
bool missing_clock_function(u8 ah) { return ah >= 0x01 && ah <= 0x07; }

[[noreturn]] void not_simulated(u8 number, u8 ah, const char* what) {
    throw RunError(fmt::format("the viewer called INT {:02X}h function {:02X}h, which the simulated {} does not have",
                               number, ah, what));
}
}  // namespace

Machine::Machine(const MachineConfig& config)
    : config_(config),
      memory_(Dos::ARENA_START, Dos::ARENA_END, Dos::FRESH_MEMORY),
      clock_(memory_, config.tick_budget),
      timer_(clock_),
      dos_(memory_, clock_, keyboard_, config.dos),
      video_(memory_, clock_, config.video) {
    steady_.now = clock_.time();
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

TraceEvent Machine::event(TraceEvent::Kind kind) const {
    TraceEvent event;
    event.kind = kind;
    event.tick = clock_.ticks();
    event.visible = video_.picture_visible();
    return event;
}

void Machine::record(const TraceEvent& event, TraceDetail detail) {
    if (config_.trace >= detail) trace_.add(event);
}

void Machine::interrupt(u8 number, platform::Regs& r) {
    unsteady();
    if (interrupt_observer_) interrupt_observer_(number, r);
    TraceEvent call = config_.trace == TraceDetail::none ? TraceEvent{} : event(TraceEvent::Kind::interrupt);
    call.number = number;
    call.in = r;
    if (number != 0x1A) clock_.pass(Clock::SERVICE_CALL);
    switch (number) {
    case 0x10: video_.int10(r); break;
    case 0x16: int16(r); break;
    case 0x1A: int1a(r); break;
    case 0x21:
        block_bytes_ = 0;  // DOS may resize or add a block
        if (!dos_.int21(r)) terminated_ = true;
        break;
    default: break;
    }
    call.out = r;
    record(call, TraceDetail::calls);
}

// Only a resident capture tool's query is answered; a keyboard BIOS that
// does not know a function leaves the registers as they were.
void Machine::int16(platform::Regs& r) {
    const ResidentTool& tool = config_.resident_tool;
    if (r.ax == 0x5441) {
        if (!tool.present) return;
        r.dx = make_word(high_byte(r.dx), tool.dl);
        r.bx = tool.bx;
        r.cx = tool.cx;
        return;
    }
    if (missing_keyboard_function(high_byte(r.ax))) not_simulated(0x16, high_byte(r.ax), "keyboard BIOS");
}

void Machine::int1a(platform::Regs& r) {
    const u8 ah = high_byte(r.ax);
    if (missing_clock_function(ah)) not_simulated(0x1A, ah, "clock BIOS");
    if (ah != 0x00) {
        clock_.pass(Clock::SERVICE_CALL);
        return;
    }
    clock_.look();
    r.cx = static_cast<u16>(clock_.ticks() >> 16);
    r.dx = static_cast<u16>(clock_.ticks());
    r.ax = make_word(high_byte(r.ax), 0);
}

// A poll that repeats the one before follows the schedule of the read
// before; others ask the cards. A port that no card answers reads as FFh,
// as the open bus does. Every read is traced where every one is asked for.
u8 Machine::port_in(u16 port) {
    clock_.pass(Clock::PORT_ACCESS);
    u8 value = 0xFF;
    if (timer_.read_port(port, value)) {  // the count moves with every read
        unsteady();
        record_read(port, value);
        return value;
    }
    const Clock::Picoseconds now = clock_.now();
    if (port == steady_.port && now < steady_.until) return steady_.value;
    if (port == steady_.port && now < schedule_.horizon) {
        while (now >= schedule_.until && schedule_.toggle) {
            schedule_.value ^= schedule_.toggle;
            schedule_.until += schedule_.lengths[0];
            std::swap(schedule_.lengths[0], schedule_.lengths[1]);
        }
        if (now < schedule_.until) {
            steady_.value = schedule_.value;
            steady_.until = std::min(std::min(schedule_.until, schedule_.horizon), clock_.next_interrupt());
            return steady_.value;
        }
    }
    video_.read_port(port, value);
    schedule_ = video_.schedule(port);
    steady_.port = config_.trace == TraceDetail::all ? NO_PORT : port;
    steady_.value = value;
    steady_.until = std::min(std::min(schedule_.until, schedule_.horizon), clock_.next_interrupt());
    record_read(port, value);
    return value;
}

void Machine::record_read(u16 port, u8 value) {
    if (config_.trace != TraceDetail::all) return;
    TraceEvent read = event(TraceEvent::Kind::port_read);
    read.port = port;
    read.value = value;
    trace_.add(read);
}

// Until when reads of the steady port give the bits under the mask that the
// last one gave: the value's next toggle, or the schedule's end when the
// toggling bit is not looked at.
Clock::Picoseconds Machine::steady_until(u8 mask) const {
    return (schedule_.toggle & mask) == 0 ? std::min(schedule_.horizon, clock_.next_interrupt()) : steady_.until;
}

bool Machine::poll_port(u16 port, u8 mask, u8 wanted, u16 reads) {
    for (u32 left = reads; left != 0;) {
        const u8 value = port_in(port);
        --left;
        if ((value & mask) == wanted) return true;
        if (port != steady_.port) continue;
        // The reads whose time falls before the bits under the mask can change.
        const Clock::Picoseconds now = clock_.now();
        const Clock::Picoseconds until = steady_until(mask);
        if (now >= until) continue;
        const Clock::Picoseconds same = std::min<Clock::Picoseconds>(left, (until - now - 1) / Clock::PORT_ACCESS);
        clock_.pass(same * Clock::PORT_ACCESS);
        left -= static_cast<u32>(same);
    }
    return false;
}

u32 Machine::pass_repeated_polls(u16 port, u8 mask, u8 wanted, u32 most, Clock::Picoseconds lead,
                                 Clock::Picoseconds gap) {
    if (port != steady_.port || (steady_.value & mask) == wanted) return 0;
    const Clock::Picoseconds first = clock_.now() + lead;
    if (first >= steady_until(mask)) return 0;
    const u32 reads = static_cast<u32>(std::min<Clock::Picoseconds>(most, (steady_until(mask) - 1 - first) / gap + 1));
    clock_.pass(reads * gap);
    return reads;
}

void Machine::port_out(u16 port, u8 value) {
    unsteady();
    clock_.pass(Clock::PORT_ACCESS);
    if (config_.trace != TraceDetail::none) {
        TraceEvent write = event(TraceEvent::Kind::port_write);
        write.port = port;
        write.value = value;
        trace_.add(write);
    }
    if (!timer_.write_port(port, value)) video_.write_port(port, value);
}

void Machine::set_interrupts(bool enabled) {
    if (enabled == interrupts_enabled_) return;
    interrupts_enabled_ = enabled;
    record(event(enabled ? TraceEvent::Kind::interrupts_on : TraceEvent::Kind::interrupts_off), TraceDetail::all);
    clock_.set_interrupts(enabled);
}

// The video window reads as the open bus where no card answers, as on a PC.
u8 Machine::read8_checked(u32 address) {
    if (in_video_window(address)) return video_.owns_memory(address) ? video_.read_memory(address) : 0xFF;
    if (!readable_by_program(address))
        throw MemoryGuardError(MemoryGuardError::Access::read,
                               fmt::format("the viewer read {:05X}h, outside the memory it may read", address));
    if (address == TICK_WORD) clock_.look();
    note_block(address);
    return memory_.get(address);
}

// The blocks lie in conventional memory above the PSP: neither video memory
// nor the tick word, whose accesses are more than memory.
void Machine::note_block(u32 address) {
    auto note = [&](u16 segment, u16 paragraphs) {
        if (!inside(address, segment, paragraphs)) return false;
        block_start_ = u32(segment) * 16;
        block_bytes_ = u32(paragraphs) * 16;
        return true;
    };
    if (note(start_.psp, dos_.program_block_paragraphs())) return;
    for (const auto& block : dos_.allocated_blocks())
        if (note(block.segment, block.paragraphs)) return;
}

void Machine::write8_checked(u32 address, u8 value) {
    if (in_video_window(address)) {
        unsteady();  // the MDA's video signal shows what is in its memory
        if (video_.owns_memory(address)) video_.write_memory(address, value);
        return;  // else no card answers there
    }
    if (!owned_by_program(address))
        throw MemoryGuardError(MemoryGuardError::Access::write,
                               fmt::format("the viewer wrote {:02X}h to {:05X}h, outside the memory it owns", value, address));
    note_block(address);
    memory_.set(address, value);
}

// The program block (with the PSP), the blocks DOS gave it, and the BIOS's
// copy of the mode-control register, which the viewer keeps itself.
bool Machine::owned_by_program(u32 address) const {
    if (inside(address, start_.psp, dos_.program_block_paragraphs())) return true;
    if (address == MODE_CONTROL_COPY) return true;
    for (const auto& block : dos_.allocated_blocks())
        if (inside(address, block.segment, block.paragraphs)) return true;
    return false;
}

// Beside what it owns: the BIOS data area, its environment, the ROM of an
// EGA or VGA BIOS (fonts, VBE mode list), and a mode list that the VBE BIOS
// placed elsewhere, to the end of its segment. The video window is the
// cards'.
Machine::Regions Machine::read_regions() const {
    Regions regions;
    regions.push_back({BIOS_DATA_START, BIOS_DATA_END});
    const u32 environment = u32(dos_.environment().segment) * 16;
    regions.push_back({environment, environment + u32(dos_.environment().paragraphs) * 16});
    if (has_ega_bios(config_.video.adapter)) regions.push_back({VIDEO_ROM_START, VIDEO_ROM_END});
    if (config_.video.vbe.present && config_.video.vbe.mode_list) {
        const u32 list = *config_.video.vbe.mode_list;
        const u32 segment = (list >> 16) * 16;
        regions.push_back({linear_address(static_cast<u16>(list >> 16), static_cast<u16>(list)), segment + SEGMENT_BYTES});
    }
    return regions;
}

bool Machine::in_read_region(u32 first, u32 last) const {
    const Regions regions = read_regions();
    return std::any_of(regions.list.begin(), regions.list.begin() + regions.count,
                       [&](const Region& r) { return first >= r.start && last < r.end; });
}

bool Machine::readable_by_program(u32 address) const {
    return owned_by_program(address) || in_read_region(address, address);
}

bool Machine::one_program_block(u32 first, u32 last) const {
    auto holds = [&](u16 segment, u16 paragraphs) { return inside(first, segment, paragraphs) && inside(last, segment, paragraphs); };
    if (holds(start_.psp, dos_.program_block_paragraphs())) return true;
    return std::any_of(dos_.allocated_blocks().begin(), dos_.allocated_blocks().end(),
                       [&](const Dos::Block& block) { return holds(block.segment, block.paragraphs); });
}

// Memory outside video that one read region holds whole, the tick word
// (whose reads move the clock) left out.
bool Machine::one_readable_region(u32 first, u32 last) const {
    if (first <= TICK_WORD && TICK_WORD <= last) return false;
    return one_program_block(first, last) || in_read_region(first, last);
}

void Machine::fill_words(u16 seg, u16 off, u16 value, u16 count) {
    unsteady();
    const u32 bytes = 2u * count;
    u32 first = 0;
    if (straight(seg, off, bytes, first)) {
        if (video_.fill_block(first, bytes, value)) return;
        if (!overlaps_video(first, bytes) && one_program_block(first, first + bytes - 1)) {
            u8* at = memory_.data(first);
            for (u32 i = 0; i < bytes; i += 2) {
                at[i] = low_byte(value);
                at[i + 1] = high_byte(value);
            }
            return;
        }
    }
    for (u16 i = 0; i < count; ++i) {
        const u16 at = static_cast<u16>(off + 2 * i);
        write8(linear_address(seg, at), low_byte(value));
        write8(linear_address(seg, static_cast<u16>(at + 1)), high_byte(value));
    }
}

// Word by word, low byte first, each word read before it is written: that is
// what a bulk copy must give, so it is taken only where source and target
// neither overlap nor both lie in video memory.
void Machine::move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count) {
    unsteady();
    const u32 bytes = 2u * count;
    u32 src = 0, dst = 0;
    if (straight(src_seg, src_off, bytes, src) && straight(dst_seg, dst_off, bytes, dst) && !overlap(src, dst, bytes)) {
        const bool src_video = video_.holds(src, bytes), dst_video = video_.holds(dst, bytes);
        const bool src_memory = !overlaps_video(src, bytes) && one_readable_region(src, src + bytes - 1);
        const bool dst_memory = !overlaps_video(dst, bytes) && one_program_block(dst, dst + bytes - 1);
        if ((src_video || src_memory) && (dst_video || dst_memory) && !(src_video && dst_video)) {
            scratch_.resize(bytes);
            if (src_video) video_.read_block(src, scratch_);
            else std::copy_n(memory_.data(src), bytes, scratch_.begin());
            if (dst_video) video_.write_block(dst, scratch_);
            else std::copy_n(scratch_.begin(), bytes, memory_.data(dst));
            return;
        }
    }
    for (u16 i = 0; i < count; ++i) {
        const u16 step = static_cast<u16>(2 * i);
        const u8 low = read8(linear_address(src_seg, static_cast<u16>(src_off + step)));
        const u8 high = read8(linear_address(src_seg, static_cast<u16>(src_off + step + 1)));
        write8(linear_address(dst_seg, static_cast<u16>(dst_off + step)), low);
        write8(linear_address(dst_seg, static_cast<u16>(dst_off + step + 1)), high);
    }
}

void Machine::switch_stack(u16 seg, u16 sp) {
    stack_seg_ = seg;
    stack_ptr_ = sp;
}

}  // namespace sim
