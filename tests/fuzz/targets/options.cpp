// parse_options on any command tail: the input is the PSP from offset 81h
// on (at most 127 bytes), with or without a CR to end it.

#include <algorithm>

#include "run/options.h"
#include "support/viewer_runs.h"
#include "targets.h"
#include "targets/unchanged.h"

namespace fuzz {

namespace {

constexpr u32 TAIL_LENGTH = 0x80;
constexpr u32 PSP_END = 0x100;
constexpr u32 RECORD_END = viewer::STATE_OFFSET + sizeof(viewer::ViewerState);
constexpr u16 MIN_TICKS = 18, MAX_TICKS = 65520;

const std::vector<u8>& screen_file() {
    static const std::vector<u8> file = testing_support::text_screen_file(4, 1);
    return file;
}

}  // namespace

bool options(Input input) {
    const std::size_t length = std::min<std::size_t>(input.size(), PSP_END - viewer::TAIL_START);
    auto machine = testing_support::loaded_machine(screen_file(), "", quick_machine());
    const u32 psp = sim::linear_address(machine->start().psp, 0);
    machine->memory().set(psp + TAIL_LENGTH, static_cast<u8>(length));
    for (std::size_t i = 0; i < length; ++i) machine->memory().set(psp + viewer::TAIL_START + u32(i), input[i]);
    const std::vector<u8>& before = memory_copy(*machine);

    const bool ended = testing_support::run_routine(*machine, [] { viewer::parse_options(); });
    // The tail and the record; the timer error's name lookup also uses the
    // PSP's default transfer area (80h-FFh).
    const u32 record = sim::linear_address(machine->viewer_segment(), 0);
    require_unchanged_outside(*machine, before,
                              {{psp + TAIL_LENGTH, psp + PSP_END}, {record + viewer::STATE_OFFSET, record + RECORD_END}},
                              "parse_options wrote outside the PSP tail and the record");
    const viewer::ViewerState& s = testing_support::record(*machine);
    if (ended) {
        require(machine->dos().exit_code() == 255, "the timer error's exit code is not 255");
        require(machine->dos().console() == "\rSCREEN.EXE: \rTimer value out of range (1-3600).",
                "the run ended without the timer error's message");
        require(machine->dos().break_checking() == machine->config().dos.break_checking,
                "the timer error changed Ctrl-Break checking");
        return false;
    }
    require(machine->dos().console().empty(), "parse_options printed without an error");
    require(s.timer_ticks == 1 || (s.timer_ticks >= MIN_TICKS && s.timer_ticks <= MAX_TICKS), "timer_ticks out of range");
    require(s.key_list == 0 || (s.key_list > viewer::TAIL_START && s.key_list <= PSP_END), "key_list outside the tail");
    require(s.leave_screen <= 1 && s.no_wait <= s.leave_screen, "inconsistent leave_screen and no_wait");
    return true;
}

}  // namespace fuzz
