#pragma once
// One simulated PC: memory, DOS, keyboard, clock and display, loaded with one
// screen file and run once. Both builds of the viewer reach it through the
// same services, so their runs can be compared call by call.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/clock.h"
#include "sim/cpu_timing.h"
#include "sim/dos.h"
#include "sim/keyboard.h"
#include "sim/memory.h"
#include "sim/timer.h"
#include "sim/trace.h"
#include "sim/video.h"
#include "platform/host/bus.h"

namespace sim {

// What a resident capture tool answers to INT 16h AX = 5441h.
struct ResidentTool {
    bool present = false;
    u8 dl = 0xFF;
    u16 bx = 0, cx = 0;
};

struct MachineConfig {
    DosConfig dos;
    VideoConfig video;
    ResidentTool resident_tool;
    // A run still going after this many ticks of simulated time is stuck.
    u32 tick_budget = 100000;
    TraceDetail trace = TraceDetail::calls;
    // Of the emulated run: the host build has no instructions.
    CpuSpeed cpu = CpuSpeed::fast;
};

struct RunResult {
    u8 exit_code = 0;
    std::string console;
    // Bytes of the work block's stack the DOS image used (emulated runs).
    u16 deepest_stack = 0;
};

class Machine {
public:
    explicit Machine(const MachineConfig& config = {});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void load(std::span<const u8> file, std::string_view command_tail,
              std::string_view program_path = "C:\\SCREEN.EXE");
    // Runs the host build of the viewer; throws RunError when the run is stuck.
    RunResult run();

    // Services that either build of the viewer reaches.
    void interrupt(u8 number, platform::Regs& r);
    // A poll that repeats the one before, with nothing between, while the
    // value it read stays steady, takes its time and gives that value again.
    u8 port_in(u16 port);
    // Reads as many as `reads` times until (value & mask) == wanted, each
    // read as port_in makes it; the reads known to repeat a value pass at once.
    bool poll_port(u16 port, u8 mask, u8 wanted, u16 reads);
    SteadyRead& steady_read() { return steady_; }
    // A poll loop of the emulated code about to read `port` again, the
    // first read `lead` from now and each next one `gap` after it: the reads
    // known to give the bits under `mask` that the last read gave, which are
    // not `wanted`, pass at once, at most `most` of them. Returns how many.
    u32 pass_repeated_polls(u16 port, u8 mask, u8 wanted, u32 most, Clock::Picoseconds lead, Clock::Picoseconds gap);
    void port_out(u16 port, u8 value);
    // Within the block of the last access the guards let pass, straight to
    // memory: the viewer's byte loops stay in one block for long.
    u8 read8(u32 address) {
        if (address - block_start_ < block_bytes_) return memory_.get(address);
        return read8_checked(address);
    }
    void write8(u32 address, u8 value) {
        if (address - block_start_ < block_bytes_) memory_.set(address, value);
        else write8_checked(address, value);
    }
    // String moves and fills of words, within their segments, as the
    // program's word accesses one after another would make them.
    void fill_words(u16 seg, u16 off, u16 value, u16 count);
    void move_words(u16 dst_seg, u16 dst_off, u16 src_seg, u16 src_off, u16 count);
    void set_interrupts(bool enabled);
    bool interrupts_enabled() const { return interrupts_enabled_; }
    // Whether the program's code may be fetched from there: memory it owns.
    bool runs_code_at(u32 address) const {
        const u32 block = u32(start_.psp) * 16;
        return (address >= block && address < block + u32(dos_.program_block_paragraphs()) * 16) ||
               owned_by_program(address);
    }
    void switch_stack(u16 seg, u16 sp);

    // Called before each interrupt the program makes, and after each tick.
    void set_interrupt_observer(std::function<void(u8, const platform::Regs&)> observer) {
        interrupt_observer_ = std::move(observer);
    }
    void set_tick_observer(std::function<void(u32)> observer) { tick_observer_ = std::move(observer); }

    const ProgramStart& start() const { return start_; }
    u16 viewer_segment() const { return start_.cs; }
    bool terminated() const { return terminated_; }
    u16 stack_segment() const { return stack_seg_; }
    u16 stack_pointer() const { return stack_ptr_; }

    Memory& memory() { return memory_; }
    Clock& clock() { return clock_; }
    const Timer& timer() const { return timer_; }
    Keyboard& keyboard() { return keyboard_; }
    Dos& dos() { return dos_; }
    Video& video() { return video_; }
    Trace& trace() { return trace_; }
    const Trace& trace() const { return trace_; }
    const MachineConfig& config() const { return config_; }

private:
    u8 read8_checked(u32 address);
    void write8_checked(u32 address, u8 value);
    // Notes the program's block that holds the address, if any.
    void note_block(u32 address);

    Clock::Picoseconds steady_until(u8 mask) const;
    // Something other than a poll happened: the next read asks the cards.
    void unsteady() { steady_.port = NO_PORT; }

    struct Region {
        u32 start, end;  // linear, end excluded
    };
    struct Regions {
        std::array<Region, 4> list{};
        std::size_t count = 0;
        void push_back(Region r) { list[count++] = r; }
    };
    bool owned_by_program(u32 address) const;
    Regions read_regions() const;
    bool in_read_region(u32 first, u32 last) const;
    bool readable_by_program(u32 address) const;
    // Whether one block of the program, or one region it may read, holds
    // all of [first, last].
    bool one_program_block(u32 first, u32 last) const;
    bool one_readable_region(u32 first, u32 last) const;
    TraceEvent event(TraceEvent::Kind kind) const;
    void record_read(u16 port, u8 value);
    void record(const TraceEvent& event, TraceDetail detail);
    void int16(platform::Regs& r);
    void int1a(platform::Regs& r);

    MachineConfig config_;
    Memory memory_;
    Clock clock_;
    Timer timer_;
    Keyboard keyboard_;
    Dos dos_;
    Video video_;
    Trace trace_;
    ProgramStart start_;
    std::function<void(u8, const platform::Regs&)> interrupt_observer_;
    std::function<void(u32)> tick_observer_;
    bool interrupts_enabled_ = true;
    bool terminated_ = false;
    u16 stack_seg_ = 0, stack_ptr_ = 0;
    std::vector<u8> scratch_;  // a bulk move's words on their way
    u32 block_start_ = 0, block_bytes_ = 0;  // a block of the program, of the last access
    static constexpr u32 NO_PORT = 0x10000;
    SteadyRead steady_{NO_PORT, 0, 0, Clock::PORT_ACCESS, nullptr};
    StatusSchedule schedule_;  // of steady_.port
};

// The machine running on this thread, for the host build of the core.
Machine& current_machine();

}  // namespace sim
