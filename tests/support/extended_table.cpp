// The rows of vitrine's own files: pieces that scroll, bright backgrounds,
// and text that counts as shown only in its own columns and rows.

#include "support/scenario_rows.h"
#include "support/stored_screens.h"

namespace testing_support {

namespace {

using sim::ScreenKind;

writer::StoredScreen extended(writer::StoredScreen screen) {
    if (!screen.extension) screen.extension.emplace();
    return screen;
}

writer::StoredScreen ice(writer::StoredScreen screen) {
    screen = extended(std::move(screen));
    screen.extension->ice = true;
    return screen;
}

// A piece of `piece` rows shown `display` rows at a time.
writer::StoredScreen tall(u16 columns, u16 display, u16 piece, u8 mode = 3) {
    writer::StoredScreen screen = extended(text(columns, piece, mode));
    screen.rows = display;
    screen.extension->piece_rows = piece;
    return screen;
}

// Rows of bytes from C1h up, two bytes of code each: the data passes 64 KB.
writer::StoredScreen far_piece() {
    writer::StoredScreen screen = tall(80, 25, 420);
    for (std::size_t i = 0; i < screen.rows_data.size(); ++i)
        screen.rows_data[i] = static_cast<u8>(0xC1 + (i * 7 + i / 160) % 60);
    return screen;
}

Expectations scrolled(Expectations e, std::vector<u16> windows) {
    e.windows = std::move(windows);
    return e;
}

Expectations blinking(Expectations e, bool blinks) {
    e.blinks = blinks;
    return e;
}

Expectations left_at(Expectations e, u16 top) {
    e.left_window = top;
    return e;
}

// A VGA whose entry text has 350 scan lines, as after a program that set
// them for an EGA's 8 x 14 font.
sim::MachineConfig vga_at_350_lines() {
    sim::MachineConfig config = pc("vga");
    config.video.entry.lines = 350;
    return config;
}

// The entry display has blinking off, as an iCE viewer may leave it.
Scenario with_entry_blink_off(Scenario s) {
    s.prepare = [](sim::Machine& machine) {
        platform::Regs r;
        r.ax = 0x1003;
        machine.interrupt(0x10, r);
    };
    return s;
}

std::vector<Scenario> build_table() {
    const Shown text_80x25 = text_shown(80, 25);
    return {
        // Pieces that scroll: every key once, on each adapter.
        row("tall_vga_every_key", pc("vga"), tall(80, 25, 300), "", "{down}{pgdn}{end}{down}{up}{pgup}{home}{up}x",
            scrolled(waits(text_80x25), {0, 1, 26, 275, 275, 274, 249, 0, 0})),
        row("tall_vga_key_list_names_down", pc("vga"), tall(80, 25, 300), "/K\\D", "{pgdn}{end}{down}",
            scrolled(waits(text_80x25, 1), {0, 25, 275})),
        row("tall_vga_any_key_after_scrolling", pc("vga"), tall(80, 25, 60), "", "{pgdn}{pgdn}{f1}",
            scrolled(waits(text_80x25), {0, 25, 35})),
        row("tall_vga_timer_scrolls_fixed", pc("vga"), tall(80, 25, 100), "/T1 /F", "{tick 2}{pgdn}{tick 4}{down}",
            left_at(stays(text_80x25), 26)),
        row("tall_vga_far_data", pc("vga"), far_piece(), "", "{end}{up}x", scrolled(waits(text_80x25), {0, 395, 394})),
        row("tall_svga_132x43", pc("svga"), vesa(tall(132, 43, 200, 0x54), 0x10A), "", "{pgdn}x",
            scrolled(waits(text_shown(132, 43)), {0, 43})),
        row("tall_ega_80x43", pc("ega"), tall(80, 43, 100), "", "{end}x", scrolled(waits(text_shown(80, 43)), {0, 57})),
        row("tall_cga", pc("cga"), tall(80, 25, 50), "", "{pgdn}x", scrolled(waits(text_80x25), {0, 25})),
        row("tall_cga_40_columns", pc("cga"), tall(40, 25, 50, 1), "", "{down}x",
            scrolled(waits(text_shown(40, 25)), {0, 1})),
        row("tall_mda", pc("mda"), tall(80, 25, 50, 7), "", "{end}{home}x",
            scrolled(waits(text_80x25), {0, 25, 0})),
        row("tall_hercules_ctrl_c", pc("hercules"), tall(80, 25, 50, 7), "", "{pgdn}{ctrl-c}",
            scrolled(waits(text_80x25, 255), {0, 25})),
        // Bright backgrounds, on each kind of adapter.
        row("ice_vga", pc("vga"), ice(text(80, 25)), "", "x", blinking(waits(text_80x25), false)),
        row("ice_ega", pc("ega"), ice(text(80, 25)), "", "x", blinking(waits(text_80x25), false)),
        row("ice_cga", pc("cga"), ice(text(80, 25)), "", "x", blinking(waits(text_80x25), false)),
        row("ice_mda", pc("mda"), ice(text(80, 25, 7)), "", "x", blinking(waits(text_80x25), false)),
        row("ice_hercules", pc("hercules"), ice(text(80, 25, 7)), "", "x", blinking(waits(text_80x25), false)),
        row("ice_vga_fixed", pc("vga"), ice(text(80, 25)), "/F", "x", blinking(stays(text_80x25), false)),
        row("ice_tall_vga", pc("vga"), ice(tall(80, 25, 40)), "", "{pgdn}x",
            blinking(scrolled(waits(text_80x25), {0, 15}), false)),
        with_entry_blink_off(
            row("ice_vga_entry_blink_off", pc("vga"), ice(text(80, 43)), "", "x", blinking(waits(text_shown(80, 43)), false))),
        row("ice_vga_refused", pc("vga"), ice(text(80, 60)), "", "",
            refused_geometry("80x60 color resolution (BIOS mode 03h)")),
        // Columns and rows both in place, or refused.
        row("exact_vga_132x25_refused", pc("vga"), extended(vesa(text(132, 25, 0x55), 0x109)), "", "",
            refused_geometry("132x25 color resolution (BIOS mode 55h)")),
        row("exact_svga_132x25", pc("svga"), extended(vesa(text(132, 25, 0x55), 0x109)), "", "x",
            waits(text_shown(132, 25))),
        row("exact_ega_80x50_refused", pc("ega"), extended(text(80, 50)), "", "",
            refused_geometry("80x50 color resolution (BIOS mode 03h)")),
        row("exact_vga_80x50", pc("vga"), extended(text(80, 50)), "", "x", waits(text_shown(80, 50))),
        row("exact_vga_font_19_gives_21_rows", pc("vga"), extended(with_fonts(text(80, 21), 19)), "", "x",
            waits(with_stored_block(text_shown(80, 21)))),
        row("exact_vga_40x50_font_8", pc("vga"), extended(with_fonts(text(40, 50, 1), 8)), "", "x",
            waits(with_stored_block(text_shown(40, 50)))),
        row("exact_ega_font_19_refused", pc("ega"), extended(with_fonts(text(80, 21), 19)), "", "",
            refused_geometry("80x21 color resolution (BIOS mode 03h)")),
        // No mode set (the entry one matches), a stored 16-line font makes 21 rows on
        // 350 lines: the restore sets the entry mode and puts its fonts back.
        row("exact_vga_350_lines_font_16_refused", vga_at_350_lines(), extended(with_fonts(text(80, 25), 16)), "",
            "", refused_geometry("80x25 color resolution (BIOS mode 03h)")),
        row("exact_cga_80x25_in_place", pc("cga"), extended(text(80, 25)), "", "x", waits(text_80x25)),
    };
}

}  // namespace

const std::vector<Scenario>& extended_scenarios() {
    static const std::vector<Scenario> table = build_table();
    return table;
}

}  // namespace testing_support
