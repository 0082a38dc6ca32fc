// The rows of tall pieces whose rows after the first screen are in row
// blocks: in the load image or read from the file, and each way a read can
// fail, where the rows in memory still show and no others.

#include "support/scenario_rows.h"
#include "support/stored_screens.h"
#include "writer/screen_file.h"

namespace testing_support {

namespace {

// A piece of `piece` rows shown `display` rows at a time, its rows after
// the first screen in row blocks. The patterned cells do not repeat within
// a block: 80 x 25 blocks stream past 110 rows.
writer::StoredScreen blocks(u16 columns, u16 display, u16 piece, u8 mode = 3) {
    writer::StoredScreen screen = text(columns, piece, mode);
    screen.rows = display;
    screen.extension = writer::Extension{false, piece, true};
    return screen;
}

Expectations scrolled(Expectations e, std::vector<u16> windows) {
    e.windows = std::move(windows);
    return e;
}

sim::MachineConfig on_dos_2() {
    sim::MachineConfig config = pc("vga");
    config.dos.major = 2;
    config.dos.minor = 11;
    return config;
}

sim::MachineConfig file_gone() {
    sim::MachineConfig config = pc("vga");
    config.dos.program_file_found = false;
    return config;
}

sim::MachineConfig reads_fail() {
    sim::MachineConfig config = pc("vga");
    config.dos.file_reads_fail = true;
    return config;
}

// The file at the program's path is another piece of the same size after
// the start: its blocks have another stamp.
sim::MachineConfig file_replaced(writer::StoredScreen other) {
    for (u8& b : other.rows_data) b = static_cast<u8>(b ^ 0x20);
    sim::MachineConfig config = pc("vga");
    config.dos.file_after_start = writer::build_screen_file(other);
    return config;
}

// The file shorter than its index says after the start: a short read.
sim::MachineConfig file_cut(const writer::StoredScreen& screen) {
    sim::MachineConfig config = pc("vga");
    config.dos.file_after_start = writer::build_screen_file(screen);
    config.dos.file_after_start.resize(config.dos.file_after_start.size() - 100);
    return config;
}

std::vector<Scenario> build_table() {
    const Shown text_80x25 = text_shown(80, 25);
    const writer::StoredScreen streamed = blocks(80, 25, 300);
    return {
        // Every key, with the blocks in memory and read from the file.
        row("blocks_vga_in_memory", pc("vga"), blocks(80, 25, 60), "", "{down}{pgdn}{end}{up}{home}x",
            scrolled(waits(text_80x25), {0, 1, 26, 35, 34, 0})),
        row("blocks_vga_streamed", pc("vga"), streamed, "", "{down}{pgdn}{end}{down}{up}{pgup}{home}{up}x",
            scrolled(waits(text_80x25), {0, 1, 26, 275, 275, 274, 249, 0, 0})),
        row("blocks_vga_80x43_streamed", pc("vga"), blocks(80, 43, 200), "", "{pgdn}{down}{end}{pgup}x",
            scrolled(waits(text_shown(80, 43)), {0, 43, 44, 157, 114})),
        row("blocks_svga_132x43_streamed", pc("svga"), vesa(blocks(132, 43, 200, 0x54), 0x10A), "", "{end}{up}x",
            scrolled(waits(text_shown(132, 43)), {0, 157, 156})),
        row("blocks_mda_in_memory", pc("mda"), blocks(80, 25, 100, 7), "", "{end}{up}{home}x",
            scrolled(waits(text_80x25), {0, 75, 74, 0})),
        row("blocks_cga_40_columns", pc("cga"), blocks(40, 25, 90, 1), "", "{pgdn}{down}x",
            scrolled(waits(text_shown(40, 25)), {0, 25, 26})),
        row("blocks_vga_streamed_key_list", pc("vga"), streamed, "/K\\D", "{pgdn}{down}",
            scrolled(waits(text_80x25, 1), {0, 25})),
        row("blocks_vga_streamed_ctrl_c", pc("vga"), streamed, "", "{end}{ctrl-c}",
            scrolled(waits(text_80x25, 255), {0, 275})),
        // Blocks in memory need no DOS; streamed ones that do not come leave
        // the window where it is.
        row("blocks_in_memory_dos_2", on_dos_2(), blocks(80, 25, 60), "", "{end}x",
            scrolled(waits(text_80x25), {0, 35})),
        row("blocks_streamed_dos_2_no_path", on_dos_2(), streamed, "", "{down}{pgdn}{end}x",
            scrolled(waits(text_80x25), {0, 0, 0, 0})),
        row("blocks_streamed_file_gone", file_gone(), streamed, "", "{pgdn}{end}x",
            scrolled(waits(text_80x25), {0, 0, 0})),
        row("blocks_streamed_reads_fail", reads_fail(), streamed, "", "{down}{end}{home}x",
            scrolled(waits(text_80x25), {0, 0, 0, 0})),
        row("blocks_streamed_file_replaced", file_replaced(streamed), streamed, "", "{pgdn}{end}x",
            scrolled(waits(text_80x25), {0, 0, 0})),
        row("blocks_streamed_file_cut", file_cut(streamed), streamed, "", "{pgdn}{end}{up}{home}x",
            scrolled(waits(text_80x25), {0, 25, 25, 24, 0})),
    };
}

}  // namespace

const std::vector<Scenario>& row_block_scenarios() {
    static const std::vector<Scenario> table = build_table();
    return table;
}

}  // namespace testing_support
