#include "sim/emulated_run.h"

#include <fmt/format.h>

#include <exception>
#include <memory>

#include "sim/run_error.h"
#include "sim/x86emu.h"

namespace sim {

namespace {

// Far more than any run takes (a VGA that never shows a retrace, its three
// palette transfers giving up after 65,535 polls a group, takes 47 million);
// a program that loops without looking at the clock or a port ends here
// instead of never.
constexpr uint64_t INSTRUCTION_BUDGET = 200'000'000;

bool served(uint8_t number) { return number == 0x10 || number == 0x16 || number == 0x1A || number == 0x21; }

// One run: the machine, and the first failure seen inside a callback. The
// callbacks are called from C and must not throw through it.
constexpr u16 WORK_STACK_TOP = 0x0400;

// What the emulator itself refuses, with the address in its words.
class EmulationError : public RunError {
public:
    using RunError::RunError;
};

std::string where(x86emu_t* emu) { return fmt::format("{:04X}:{:04X}", emu->x86.R_CS, emu->x86.saved_eip & 0xFFFF); }

struct Emulation {
    explicit Emulation(Machine& m) : machine(m) {}

    Machine& machine;
    InstructionWatch* watch = nullptr;
    std::exception_ptr failure;
    bool interrupts_enabled = true;
    u16 lowest_work_stack = WORK_STACK_TOP;

    // A failure of the machine's services gets the address of the
    // instruction that met it.
    template <class F> void guarded(x86emu_t* emu, F&& work) {
        if (failure) return;
        try {
            work();
        } catch (const EmulationError&) {
            stop(emu, std::current_exception());
        } catch (const StillRunningError& e) {
            stop(emu, std::make_exception_ptr(StillRunningError(fmt::format("{} (at {})", e.what(), where(emu)))));
        } catch (const MemoryGuardError& e) {
            stop(emu, std::make_exception_ptr(MemoryGuardError(e.access(), fmt::format("{} (at {})", e.what(), where(emu)))));
        } catch (const RunError& e) {
            stop(emu, std::make_exception_ptr(RunError(fmt::format("{} (at {})", e.what(), where(emu)))));
        } catch (...) {
            stop(emu, std::current_exception());
        }
    }

    void stop(x86emu_t* emu, std::exception_ptr error) {
        failure = std::move(error);
        x86emu_stop(emu);
    }
};

Emulation& emulation(x86emu_t* emu) { return *static_cast<Emulation*>(emu->_private); }

int on_interrupt(x86emu_t* emu, uint8_t number, unsigned type) {
    Emulation& run = emulation(emu);
    run.guarded(emu, [&] {
        if ((type & 0xFF) != INTR_TYPE_SOFT)
            throw EmulationError(fmt::format("the viewer's code faulted (exception {}) at {}", number, where(emu)));
        if (!served(number)) throw EmulationError(fmt::format("the viewer called INT {:02X}h at {}", number, where(emu)));
        platform::Regs r = registers_of(emu);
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
    // Once the run has failed, the instruction in hand reads HLTs and zeros,
    // so that it ends and the emulator stops.
    const unsigned access = type & ~0xFFu;
    if (access == X86EMU_MEMIO_X) *value = 0xF4F4F4F4;
    else if (access == X86EMU_MEMIO_R || access == X86EMU_MEMIO_I) *value = 0;
    run.guarded(emu, [&] {
        Machine& m = run.machine;
        const unsigned width = access_width(type);
        switch (type & ~0xFFu) {
        case X86EMU_MEMIO_X:
            if (!m.runs_code_at(address))
                throw EmulationError(
                    fmt::format("the viewer's code went to {:05X}h, outside the memory it owns, at {}", address, where(emu)));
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

// The stack lives at the start of the first block DOS gives the viewer.
void note_stack_use(x86emu_t* emu, Emulation& run) {
    const auto& blocks = run.machine.dos().allocated_blocks();
    if (blocks.empty() || emu->x86.R_SS != blocks.front().segment) return;
    u16 sp = emu->x86.R_SP;
    if (sp < run.lowest_work_stack) run.lowest_work_stack = sp;
}

// The instruction about to execute takes its time first: what it reads of
// the clock or a port, it reads after that time.
void take_8088_time(x86emu_t* emu, Machine& machine) {
    const u32 at = linear_address(emu->x86.R_CS, emu->x86.R_IP);
    const u8 first = machine.memory().get(at), second = machine.memory().get((at + 1) & (MEMORY_SIZE - 1));
    machine.clock().run_instructions(instruction_cycles(first, second, emu->x86.R_CX) * XT_CYCLE);
}

// The viewer's poll of a status port (wait_status): IN AL,DX; AND AL,BL;
// CMP AL,BH; JE out; LOOP back to the IN. The turns that would read the
// value the last read gave pass at once, CX counted down for them, as the
// host build's poll_port passes them: the loop's registers and time are
// what those turns would leave.
constexpr u8 POLL_LOOP[] = {0xEC, 0x20, 0xD8, 0x38, 0xF8, 0x74, 0x00, 0xE2, 0xF7};
constexpr std::size_t POLL_JUMP = 6;  // the JE's distance, whatever it is
constexpr unsigned POLL_LOOP_INSTRUCTIONS = 5;

bool at_poll_loop(Machine& machine, u32 at) {
    for (std::size_t i = 0; i < sizeof POLL_LOOP; ++i)
        if (i != POLL_JUMP && machine.memory().get((at + i) & (MEMORY_SIZE - 1)) != POLL_LOOP[i]) return false;
    return true;
}

void pass_repeated_polls(x86emu_t* emu, Machine& machine) {
    if (!at_poll_loop(machine, linear_address(emu->x86.R_CS, emu->x86.R_IP))) return;
    const bool slow = machine.config().cpu == CpuSpeed::i8088;
    const Clock::Picoseconds turn =
        Clock::PORT_ACCESS + (slow ? POLL_LOOP_INSTRUCTIONS * CYCLES_PER_INSTRUCTION * XT_CYCLE : 0);
    const u32 turns_left = emu->x86.R_CX == 0 ? 0xFFFF : emu->x86.R_CX - 1u;
    const u32 passed = machine.pass_repeated_polls(emu->x86.R_DX, emu->x86.R_BL, emu->x86.R_BH, turns_left,
                                                   Clock::PORT_ACCESS, turn);
    emu->x86.R_CX = static_cast<u16>(emu->x86.R_CX - passed);
}

// Called before each instruction: cli and sti (and whatever else changes IF)
// reach the machine as they take effect.
int on_instruction(x86emu_t* emu) {
    Emulation& run = emulation(emu);
    note_stack_use(emu, run);
    if (run.machine.config().cpu == CpuSpeed::i8088) run.guarded(emu, [&] { take_8088_time(emu, run.machine); });
    if (run.watch) {
        const InstructionAt at{emu->x86.R_CS, emu->x86.R_IP, emu->x86.R_AX, emu->x86.R_CX};
        run.guarded(emu, [&] { run.watch->before(at, run.machine); });
    }
    run.guarded(emu, [&] { pass_repeated_polls(emu, run.machine); });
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
    if (!machine.terminated()) {
        if (emu->x86.R_TSC >= INSTRUCTION_BUDGET)
            throw StillRunningError(fmt::format("the viewer's code is still running after {} instructions (at {})",
                                       INSTRUCTION_BUDGET, where(emu.get())));
        throw RunError(fmt::format("the viewer's code stopped without terminating (at {})", where(emu.get())));
    }
    return RunResult{machine.dos().exit_code(), machine.dos().console(),
                     static_cast<u16>(WORK_STACK_TOP - run.lowest_work_stack)};
}

}  // namespace

RunResult run_emulated(Machine& machine) { return run_emulation(machine, nullptr); }

RunResult run_emulated_watched(Machine& machine, InstructionWatch& watch) { return run_emulation(machine, &watch); }

}  // namespace sim
