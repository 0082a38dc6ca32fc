#include "sim/emulated_run.h"

#include <x86emu.h>
// x86emu.h defines these as macros; the simulator has its own.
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

#include "sim/run_error.h"

namespace sim {

namespace {

// Far more than any run takes; a program that loops without looking at the
// clock ends here instead of never.
constexpr uint64_t INSTRUCTION_BUDGET = 50'000'000;

bool served(uint8_t number) { return number == 0x10 || number == 0x16 || number == 0x1A || number == 0x21; }

// One run: the machine, and the first failure seen inside a callback. The
// callbacks are called from C and must not throw through it.
constexpr u16 WORK_STACK_TOP = 0x0400;

struct Emulation {
    explicit Emulation(Machine& m) : machine(m) {}

    Machine& machine;
    InstructionWatch* watch = nullptr;
    std::exception_ptr failure;
    bool interrupts_enabled = true;
    u16 lowest_work_stack = WORK_STACK_TOP;

    template <class F> void guarded(x86emu_t* emu, F&& work) {
        if (failure) return;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
            x86emu_stop(emu);
        }
    }
};

Emulation& emulation(x86emu_t* emu) { return *static_cast<Emulation*>(emu->_private); }

std::string where(x86emu_t* emu) { return fmt::format("{:04X}:{:04X}", emu->x86.R_CS, emu->x86.saved_eip & 0xFFFF); }

platform::Regs registers(x86emu_t* emu) {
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
    return r;
}

void set_registers(x86emu_t* emu, const platform::Regs& r) {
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
}

int on_interrupt(x86emu_t* emu, uint8_t number, unsigned type) {
    Emulation& run = emulation(emu);
    run.guarded(emu, [&] {
        if ((type & 0xFF) != INTR_TYPE_SOFT)
            throw RunError(fmt::format("the viewer's code faulted (exception {}) at {}", number, where(emu)));
        if (!served(number))
            throw RunError(fmt::format("the viewer called INT {:02X}h at {}", number, where(emu)));
        platform::Regs r = registers(emu);
        run.machine.interrupt(number, r);
        set_registers(emu, r);
        if (run.machine.terminated()) x86emu_stop(emu);
    });
    return 1;
}

unsigned access_width(unsigned type) {
    switch (type & 0xFF) {
    case X86EMU_MEMIO_16: return 2;
    case X86EMU_MEMIO_32: return 4;
    default: return 1;
    }
}

// Memory by linear address, ports by number, a byte at a time as the host
// build's platform calls see them: a word goes low byte first.
unsigned on_memio(x86emu_t* emu, uint32_t address, uint32_t* value, unsigned type) {
    Emulation& run = emulation(emu);
    run.guarded(emu, [&] {
        Machine& m = run.machine;
        const unsigned width = access_width(type);
        switch (type & ~0xFFu) {
        case X86EMU_MEMIO_X:
            *value = 0;
            for (unsigned i = 0; i < width; ++i) *value |= uint32_t(m.memory().get(address + i)) << (8 * i);
            break;
        case X86EMU_MEMIO_R:
            *value = 0;
            for (unsigned i = 0; i < width; ++i) *value |= uint32_t(m.read8((address + i) & (MEMORY_SIZE - 1))) << (8 * i);
            break;
        case X86EMU_MEMIO_W:
            for (unsigned i = 0; i < width; ++i) m.write8((address + i) & (MEMORY_SIZE - 1), uint8_t(*value >> (8 * i)));
            break;
        case X86EMU_MEMIO_I:
            *value = 0;
            for (unsigned i = 0; i < width; ++i) *value |= uint32_t(m.port_in(uint16_t(address + i))) << (8 * i);
            break;
        case X86EMU_MEMIO_O:
            for (unsigned i = 0; i < width; ++i) m.port_out(uint16_t(address + i), uint8_t(*value >> (8 * i)));
            break;
        }
    });
    return 0;
}

// Opcodes, one-byte and after 0Fh, that take a ModRM byte.
bool has_modrm(bool two_byte, uint8_t op) {
    if (two_byte)
        return op <= 0x03 || (op >= 0x20 && op <= 0x23) || (op >= 0x40 && op <= 0x4F) || (op >= 0x90 && op <= 0x9F) ||
               (op >= 0xA3 && op <= 0xA5) || (op >= 0xAB && op <= 0xAD) || (op >= 0xAF && op <= 0xC1) || op == 0xC7;
    return (op < 0x40 && (op & 0x07) < 4) || op == 0x62 || op == 0x63 || op == 0x69 || op == 0x6B ||
           (op >= 0x80 && op <= 0x8F) || (op >= 0xC0 && op <= 0xC1) || (op >= 0xC4 && op <= 0xC7) ||
           (op >= 0xD0 && op <= 0xD3) || (op >= 0xD8 && op <= 0xDF) || op == 0xF6 || op == 0xF7 || op == 0xFE ||
           op == 0xFF;
}

// libx86emu takes DS for a [EBP + disp8] operand with 32-bit addressing; the
// processor takes SS, as for every other EBP or ESP base. The compiled
// viewer addresses its frame that way, so the next instruction gets its
// default segment here, before libx86emu decodes it.
void default_to_ss_for_ebp_disp8(x86emu_t* emu, Machine& machine) {
    uint32_t at = emu->x86.R_CS_BASE + (emu->x86.R_EIP & 0xFFFF);
    bool addr32 = false, segment_prefix = false;
    uint8_t op = machine.memory().get(at);
    for (;; op = machine.memory().get(++at)) {
        if (op == 0x67) addr32 = !addr32;
        else if (op == 0x26 || op == 0x2E || op == 0x36 || op == 0x3E || op == 0x64 || op == 0x65) segment_prefix = true;
        else if (op != 0x66 && op != 0xF0 && op != 0xF2 && op != 0xF3) break;
    }
    bool two_byte = op == 0x0F;
    if (two_byte) op = machine.memory().get(++at);
    if (!addr32 || segment_prefix || !has_modrm(two_byte, op)) return;
    uint8_t modrm = machine.memory().get(at + 1);
    if ((modrm & 0xC7) == 0x45) emu->x86.default_seg = emu->x86.seg + R_SS_INDEX;
}

// The stack lives at the start of the first block DOS gives the viewer.
void note_stack_use(x86emu_t* emu, Emulation& run) {
    const auto& blocks = run.machine.dos().allocated_blocks();
    if (blocks.empty() || emu->x86.R_SS != blocks.front().segment) return;
    u16 sp = emu->x86.R_SP;
    if (sp < run.lowest_work_stack) run.lowest_work_stack = sp;
}

// Called before each instruction: cli and sti (and whatever else changes IF)
// reach the machine as they take effect.
int on_instruction(x86emu_t* emu) {
    Emulation& run = emulation(emu);
    default_to_ss_for_ebp_disp8(emu, run.machine);
    note_stack_use(emu, run);
    if (run.watch) run.guarded(emu, [&] { run.watch->before(emu->x86.R_CS, emu->x86.R_IP, run.machine); });
    const bool enabled = (emu->x86.R_FLG & F_IF) != 0;
    if (enabled != run.interrupts_enabled) {
        run.interrupts_enabled = enabled;
        run.guarded(emu, [&] { run.machine.set_interrupts(enabled); });
    }
    return run.failure ? 1 : 0;
}

struct EmulatorDeleter {
    void operator()(x86emu_t* emu) const { x86emu_done(emu); }
};

void enter_program(x86emu_t* emu, const ProgramStart& start) {
    x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, start.cs);
    x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, start.ss);
    x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, start.psp);
    x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, start.psp);
    emu->x86.R_EIP = start.ip;
    emu->x86.R_ESP = start.sp;
    emu->x86.R_FLG = F_IF | F_ALWAYS_ON;
}

RunResult run_emulation(Machine& machine, InstructionWatch* watch) {
    std::unique_ptr<x86emu_t, EmulatorDeleter> emu(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW));
    Emulation run(machine);
    run.watch = watch;
    emu->_private = &run;
    x86emu_set_memio_handler(emu.get(), on_memio);
    x86emu_set_intr_handler(emu.get(), on_interrupt);
    x86emu_set_code_handler(emu.get(), on_instruction);
    enter_program(emu.get(), machine.start());
    run.interrupts_enabled = true;
    machine.set_interrupts(true);

    emu->max_instr = INSTRUCTION_BUDGET;
    x86emu_run(emu.get(), X86EMU_RUN_MAX_INSTR);
    if (run.failure) std::rethrow_exception(run.failure);
    if (!machine.terminated())
        throw RunError(fmt::format("the viewer's code stopped at {} without terminating", where(emu.get())));
    return RunResult{machine.dos().exit_code(), machine.dos().console(),
                     static_cast<u16>(WORK_STACK_TOP - run.lowest_work_stack)};
}

}  // namespace

RunResult run_emulated(Machine& machine) { return run_emulation(machine, nullptr); }

RunResult run_emulated_watched(Machine& machine, InstructionWatch& watch) { return run_emulation(machine, &watch); }

}  // namespace sim
