#include "module_routine.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/dos86/viewer86.h"
#include "sim/x86emu.h"
#include "writer/viewer_region.h"

namespace testing_support {

namespace {

constexpr std::size_t MEMORY = 1u << 20;
constexpr u16 STACK_SEGMENT = 0x0800;
constexpr u16 STACK_TOP = 0xFFFE;
constexpr u16 HALT_OFFSET = 0xFFF0;  // in the module's segment, past its code
constexpr u8 HLT = 0xF4;
constexpr uint64_t BUDGET = 50'000'000;

bool in_module_or_stack(u32 address) {
    const u32 module = ModuleRoutine::linear(ModuleRoutine::MODULE_SEGMENT, 0);
    const u32 stack = ModuleRoutine::linear(STACK_SEGMENT, 0);
    return (address >= module && address < module + 0x10000) || (address >= stack && address < stack + 0x10000);
}

}  // namespace

struct RoutineAccess {
    static unsigned memio(x86emu_t* emu, uint32_t address, uint32_t* value, unsigned type) {
        ModuleRoutine& r = *static_cast<ModuleRoutine*>(emu->_private);
        const unsigned width = (type & 0xFF) == X86EMU_MEMIO_16 ? 2 : (type & 0xFF) == X86EMU_MEMIO_32 ? 4 : 1;
        const unsigned access = type & ~0xFFu;
        if (access == X86EMU_MEMIO_I || access == X86EMU_MEMIO_O) {
            *value = 0;
            return 0;
        }
        for (unsigned i = 0; i < width; ++i) {
            const u32 at = (address + i) & (MEMORY - 1);
            if (access == X86EMU_MEMIO_W) {
                r.memory_[at] = u8(*value >> (8 * i));
                if (!in_module_or_stack(at)) r.writes_.push_back(at);
            } else if (access == X86EMU_MEMIO_R && !in_module_or_stack(at)) {
                r.reads_.push_back(at);
            }
        }
        if (access != X86EMU_MEMIO_W) {
            *value = 0;
            for (unsigned i = 0; i < width; ++i) *value |= uint32_t(r.memory_[(address + i) & (MEMORY - 1)]) << (8 * i);
        }
        return 0;
    }
};

ModuleRoutine::ModuleRoutine(std::string_view label) : memory_(MEMORY, 0) {
    const auto labels = viewer86::viewer86_labels();
    const auto found = std::find_if(labels.begin(), labels.end(),
                                    [&](const viewer86::Viewer86Label& l) { return l.in_module && l.name == label; });
    if (found == labels.end()) throw std::logic_error("the module has no label " + std::string(label));
    entry_ = found->offset;
}

RoutineRegisters ModuleRoutine::run(const RoutineRegisters& in) {
    const std::vector<u8> module = writer::viewer_module_that_plays();
    std::copy(module.begin(), module.end(), memory_.begin() + linear(MODULE_SEGMENT, 0));
    memory_[linear(MODULE_SEGMENT, HALT_OFFSET)] = HLT;
    const u16 sp = STACK_TOP - 2;
    memory_[linear(STACK_SEGMENT, sp)] = HALT_OFFSET & 0xFF;
    memory_[linear(STACK_SEGMENT, sp) + 1] = HALT_OFFSET >> 8;
    reads_.clear();
    writes_.clear();

    std::unique_ptr<x86emu_t, void (*)(x86emu_t*)> emu(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW),
                                                         [](x86emu_t* e) { x86emu_done(e); });
    emu->_private = this;
    x86emu_set_memio_handler(emu.get(), RoutineAccess::memio);
    x86emu_t* e = emu.get();
    x86emu_set_seg_register(e, e->x86.R_CS_SEL, MODULE_SEGMENT);
    x86emu_set_seg_register(e, e->x86.R_SS_SEL, STACK_SEGMENT);
    e->x86.R_EIP = entry_;
    e->x86.R_ESP = sp;
    e->x86.R_FLG = F_ALWAYS_ON;
    sim::set_registers(e, in);
    e->max_instr = BUDGET;
    x86emu_run(e, X86EMU_RUN_MAX_INSTR);
    instructions_ = e->x86.R_TSC;
    if (e->x86.R_CS != MODULE_SEGMENT || u16(e->x86.R_IP) != HALT_OFFSET + 1)
        throw std::runtime_error("the routine did not return");
    return sim::registers_of(e);
}

}  // namespace testing_support
