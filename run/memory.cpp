#include "run/memory.h"

#include "exit/exit.h"
#include "exit/messages.h"
#include "record/sizes.h"
#include "record/viewer_state.h"

namespace viewer {

namespace {

constexpr u16 WORK_BLOCK_WORDS = WORK_BLOCK_PARAGRAPHS * 8;
// A page is 32 paragraphs. The file's pages include the 48-byte executable
// header, which is not loaded, so they and 64 paragraphs more hold the PSP
// and the whole load image with room to spare.
constexpr u8 PARAGRAPHS_PER_PAGE_SHIFT = 5;
constexpr u16 PROGRAM_BLOCK_EXTRA_PARAGRAPHS = 0x40;

[[noreturn]] void fail_no_memory() {
    print_program_name();
    print_message(platform::viewer_segment(), STATE_FIELD(msg_no_memory));
    state().exit_code = EXIT_ERROR;
    end_run();
}

}  // namespace

void setup_memory() {
    platform::Regs r;
    r.ax = 0x4A00;
    r.es = state().psp_seg;
    r.bx = static_cast<u16>((state().image_pages << PARAGRAPHS_PER_PAGE_SHIFT) + PROGRAM_BLOCK_EXTRA_PARAGRAPHS);
    platform::int21(r);
    if (r.carry) fail_no_memory();

    r = {};
    r.ax = 0x4800;
    r.bx = WORK_BLOCK_PARAGRAPHS;
    platform::int21(r);
    if (r.carry) fail_no_memory();
    u16 block = r.ax;

    platform::fill_words(block, 0, 0, WORK_BLOCK_WORDS);
    platform::disable_interrupts();
    platform::switch_stack(block, STACK_TOP);
    platform::enable_interrupts();
    state().work_seg = static_cast<u16>(block + STACK_PARAGRAPHS);
}

}  // namespace viewer
