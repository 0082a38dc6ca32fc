#include "counted_run.h"

#include <x86emu.h>
#undef u8
#undef u16
#undef u32
#undef u64
#undef s8
#undef s16
#undef s32
#undef s64

#include <fmt/format.h>

#include <exception>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

constexpr uint64_t BUDGET = 2'000'000'000;

struct Run {
    sim::Machine& machine;
    RunCounts& counts;
    bool interrupts_enabled = true;
    std::exception_ptr failure;  // the callbacks are called from C: nothing may pass through it
    u32 last_in = 0;                 // where the last IN was, and when
    std::uint64_t last_in_count = 0;
    sim::Clock::Picoseconds last_in_time = 0;
};

// A loop of this many instructions or fewer around one IN polls its port.
constexpr std::uint64_t POLL_LOOP = 8;
constexpr double PICOSECONDS = 1e-12;

bool is_in(u8 opcode) { return opcode == 0xE4 || opcode == 0xE5 || opcode == 0xEC || opcode == 0xED; }

void note_in(Run& run, u32 at) {
    const sim::Clock::Picoseconds now = run.machine.clock().now();
    RunCounts& c = run.counts;
    if (at == run.last_in && c.instructions - run.last_in_count <= POLL_LOOP) {
        c.polling_instructions += c.instructions - run.last_in_count;
        c.polling_seconds += double(now - run.last_in_time) * PICOSECONDS;
    }
    run.last_in = at;
    run.last_in_count = c.instructions;
    run.last_in_time = now;
}

Run& run_of(x86emu_t* emu) { return *static_cast<Run*>(emu->_private); }

StringKind string_kind(u8 opcode) {
    switch (opcode) {
    case 0xA4: return StringKind::movsb;
    case 0xA5: return StringKind::movsw;
    case 0xAA: return StringKind::stosb;
    case 0xAB: return StringKind::stosw;
    default: return StringKind::other;
    }
}

bool is_string_instruction(u8 opcode) { return (opcode >= 0xA4 && opcode <= 0xA7) || (opcode >= 0xAA && opcode <= 0xAF); }

int on_instruction(x86emu_t* emu) {
    Run& run = run_of(emu);
    ++run.counts.instructions;
    const u32 at = u32(emu->x86.R_CS) * 16 + emu->x86.R_IP;
    const u8 first = run.machine.memory().get(at);
    if (is_in(first)) note_in(run, at);
    if (first == 0xF3 || first == 0xF2) {
        const u8 opcode = run.machine.memory().get(at + 1);
        if (is_string_instruction(opcode)) run.counts.repeated[static_cast<std::size_t>(string_kind(opcode))] += emu->x86.R_CX;
    }
    const bool enabled = (emu->x86.R_FLG & F_IF) != 0;
    if (enabled != run.interrupts_enabled) {
        run.interrupts_enabled = enabled;
        run.machine.set_interrupts(enabled);
    }
    return 0;
}

void serve(x86emu_t* emu, Run& run, uint8_t number, unsigned type) {
    if ((type & 0xFF) != INTR_TYPE_SOFT) throw std::runtime_error(fmt::format("exception {}", number));
    platform::Regs r;
    r.ax = emu->x86.R_AX;
    r.bx = emu->x86.R_BX;
    r.cx = emu->x86.R_CX;
    r.dx = emu->x86.R_DX;
    r.si = emu->x86.R_SI;
    r.di = emu->x86.R_DI;
    r.bp = emu->x86.R_BP;
    r.ds = emu->x86.R_DS;
    r.es = emu->x86.R_ES;
    r.carry = (emu->x86.R_FLG & F_CF) != 0;
    ++run.counts.service_calls;
    if (number == 0x21 && (r.ax >> 8) == 0x3F) {
        ++run.counts.file_reads;
        run.counts.bytes_read += r.cx;
    }
    run.machine.interrupt(number, r);
    emu->x86.R_AX = r.ax;
    emu->x86.R_BX = r.bx;
    emu->x86.R_CX = r.cx;
    emu->x86.R_DX = r.dx;
    emu->x86.R_SI = r.si;
    emu->x86.R_DI = r.di;
    emu->x86.R_BP = r.bp;
    x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, r.ds);
    x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, r.es);
    if (r.carry) emu->x86.R_FLG |= F_CF;
    else emu->x86.R_FLG &= ~F_CF;
    if (run.machine.terminated()) x86emu_stop(emu);
}

int on_interrupt(x86emu_t* emu, uint8_t number, unsigned type) {
    Run& run = run_of(emu);
    try {
        serve(emu, run, number, type);
    } catch (...) {
        run.failure = std::current_exception();
        x86emu_stop(emu);
    }
    return 1;
}

void access(sim::Machine& m, uint32_t address, uint32_t* value, unsigned type) {
    const unsigned width = (type & 0xFF) == X86EMU_MEMIO_16 ? 2 : (type & 0xFF) == X86EMU_MEMIO_32 ? 4 : 1;
    const unsigned access = type & ~0xFFu;
    if (access == X86EMU_MEMIO_W) {
        for (unsigned i = 0; i < width; ++i) m.write8((address + i) & (sim::MEMORY_SIZE - 1), uint8_t(*value >> (8 * i)));
    } else if (access == X86EMU_MEMIO_O) {
        for (unsigned i = 0; i < width; ++i) m.port_out(uint16_t(address + i), uint8_t(*value >> (8 * i)));
    } else {
        *value = 0;
        for (unsigned i = 0; i < width; ++i) {
            const u8 byte = access == X86EMU_MEMIO_I ? m.port_in(uint16_t(address + i))
                                                     : m.read8((address + i) & (sim::MEMORY_SIZE - 1));
            *value |= uint32_t(byte) << (8 * i);
        }
    }
}

unsigned on_memio(x86emu_t* emu, uint32_t address, uint32_t* value, unsigned type) {
    Run& run = run_of(emu);
    if (run.failure) {
        *value = 0xF4F4F4F4;  // halts, so that the emulator stops
        return 0;
    }
    try {
        access(run.machine, address, value, type);
    } catch (...) {
        run.failure = std::current_exception();
        x86emu_stop(emu);
    }
    return 0;
}

}  // namespace

RunCounts RunCounts::since(const RunCounts& earlier) const {
    RunCounts d;
    d.instructions = instructions - earlier.instructions;
    for (std::size_t k = 0; k < repeated.size(); ++k) d.repeated[k] = repeated[k] - earlier.repeated[k];
    d.polling_instructions = polling_instructions - earlier.polling_instructions;
    d.polling_seconds = polling_seconds - earlier.polling_seconds;
    d.service_calls = service_calls - earlier.service_calls;
    d.file_reads = file_reads - earlier.file_reads;
    d.bytes_read = bytes_read - earlier.bytes_read;
    return d;
}

void run_counted(sim::Machine& machine, RunCounts& counts) {
    std::unique_ptr<x86emu_t, void (*)(x86emu_t*)> owned(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW),
                                                          [](x86emu_t* e) { x86emu_done(e); });
    x86emu_t* emu = owned.get();
    Run run{machine, counts, true, nullptr};
    emu->_private = &run;
    x86emu_set_memio_handler(emu, on_memio);
    x86emu_set_intr_handler(emu, on_interrupt);
    x86emu_set_code_handler(emu, on_instruction);
    const sim::ProgramStart& start = machine.start();
    x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, start.cs);
    x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, start.ss);
    x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, start.psp);
    x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, start.psp);
    emu->x86.R_EIP = start.ip;
    emu->x86.R_ESP = start.sp;
    emu->x86.R_FLG = F_IF | F_ALWAYS_ON;
    machine.set_interrupts(true);
    emu->max_instr = BUDGET;
    x86emu_run(emu, X86EMU_RUN_MAX_INSTR);
    if (run.failure) std::rethrow_exception(run.failure);
    if (!machine.terminated()) throw std::runtime_error("the run did not end");
}

}  // namespace bench
