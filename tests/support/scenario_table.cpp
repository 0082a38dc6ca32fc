// The rows: each path of mode selection and restore once or twice, on the
// adapters where it differs, with the options that change the ending.

#include "support/scenario_rows.h"
#include "support/stored_screens.h"

namespace testing_support {

namespace {

using sim::ScreenKind;

std::vector<Scenario> build_table() {
    const Geometry text_80x25{ScreenKind::text, 80, 25};
    const Geometry text_80x43{ScreenKind::text, 80, 43};
    const writer::StoredScreen with_font = with_fonts(text(80, 43), 8);
    return {
        // VGA: every text geometry and fallback.
        row("vga_80x25_in_place", pc("vga"), coloured(text(80, 25), 0x25), "", "x",
            waits(with_colour_select(text_shown(80, 25), 0x25))),
        row("vga_80x25_two_fonts_in_place", pc("vga"), with_fonts(text(80, 25), 16, true), "", "x",
            waits(with_stored_block(text_shown(80, 25)))),
        row("vga_80x43_typical", pc("vga"), with_fonts(text(80, 43), 8), "", "x",
            waits(with_stored_block(text_shown(80, 43)))),
        row("vga_80x44_timer", pc("vga"), text(80, 44), "/T1", "", waits(text_shown(80, 43))),
        row("vga_80x50_key_list", pc("vga"), text(80, 50), "/KYN", "an", waits(text_shown(80, 50), 2)),
        row("vga_80x28_no_wait", pc("vga"), text(80, 28), "/N", "", stays(text_shown(80, 28))),
        row("vga_80x60_refused", pc("vga"), text(80, 60), "", "",
            refused_geometry("80x60 color resolution (BIOS mode 03h)")),
        // The geometry refusal restores the display whatever /F says.
        row("vga_80x60_refused_fixed", pc("vga"), text(80, 60), "/F", "",
            refused_geometry("80x60 color resolution (BIOS mode 03h)")),
        row("vga_132x25_rows_match", pc("vga"), vesa(text(132, 25, 0x55), 0x109), "", "x", waits(text_shown(80, 25))),
        row("vga_132x43_refused", pc("vga"), vesa(text(132, 43, 0x54), 0x10A), "", "",
            refused_geometry("132x43 color resolution (BIOS mode 54h)")),
        row("vga_mode7_as_mode2_fixed", pc("vga"), with_fonts(text(80, 25, 7), 16), "/F", "x",
            stays(with_stored_block(text_shown(80, 25)))),
        // Mode 7 on a colour display is set as mode 2; in place no mode is set.
        row("vga_entry_80x50_mode7_as_mode2", pc_at("vga", 0, 50), text(80, 25, 7), "", "x",
            waits(in_mode(text_shown(80, 25), 2))),
        row("vga_40x25_timer", pc("vga"), text(40, 25, 1), "/T1", "", waits(text_shown(40, 25))),
        row("vga_unknown_type", pc("vga"), unknown_type_screen(), "", "x", waits(text_shown(80, 25))),
        row("vga_cga_mode4_no_wait", pc("vga"), cga_screen(4, 0x11), "/N", "",
            stays(with_colour_select(shown_as(ScreenKind::cga, 320, 200), 0x11))),
        row("vga_mono_mode3_as_mode7", pc("vga-mono"), text(80, 25), "", "x", waits(in_mode(text_shown(80, 25), 7))),
        row("vga_mono_hercules_refused", pc("vga-mono"), hercules_screen(), "", "", refused_adapter(MONO_ADAPTER)),
        // VBE text.
        row("svga_132x25_vbe_fixed", pc("svga"), vesa(text(132, 25, 0x55), 0x109), "/F", "x",
            stays(text_shown(132, 25))),
        row("svga_132x43_wide_text", pc("svga"), text(132, 43), "", "{f1}", waits(text_shown(132, 43))),
        // DOSBox's S3 BIOS takes a colour-select call in its modes 55h and 54h as a
        // CGA palette change: the viewer makes none there.
        row("svga_s3_132x25_colours", pc("svga-s3"), vesa(text(132, 25, 0x55), 0x109), "", "x",
            waits(in_entry_colours(in_mode(text_shown(132, 25), 0x55)))),
        row("svga_s3_132x43_colours", pc("svga-s3"), vesa(text(132, 43, 0x54), 0x10A), "", "x",
            waits(in_entry_colours(in_mode(text_shown(132, 43), 0x54)))),
        // EGA.
        row("ega_80x43_font_key_list", pc("ega"), with_fonts(text(80, 43), 8), "/K\\U\\D", "u{down}",
            waits(with_stored_block(text_shown(80, 43)), 2)),
        row("ega_cga_mode6", pc("ega"), cga_screen(6), "", "x", waits(shown_as(ScreenKind::cga, 640, 200))),
        row("ega_mono_80x43_timer", pc("ega-mono"), text(80, 43, 7), "/T1", "", waits(text_shown(80, 43))),
        // An EGA/VGA that is not the active display: the card beside it shows
        // the screen, and the stored block stays unused.
        row("ega_inactive_beside_mda", beside_inactive_ega("ega"), with_fonts(text(80, 25), 16), "", "x",
            waits(in_mode(text_shown(80, 25), 7))),
        row("vga_mono_inactive_beside_cga", beside_inactive_ega("vga-mono"), with_fonts(text(80, 25), 8), "/F", "x",
            stays(in_mode(text_shown(80, 25), 3))),
        // Monochrome adapter and Hercules card.
        row("mda_mode7_ctrl_c", pc("mda"), text(80, 25, 7), "", "{ctrl-c}", waits(text_shown(80, 25), 255)),
        row("mda_mode3_as_mode7_no_wait", pc("mda"), text(80, 25), "/N", "", stays(in_mode(text_shown(80, 25), 7))),
        row("mda_40x25_refused", pc("mda"), text(40, 25, 1), "", "", refused_adapter(COLOUR_ADAPTER)),
        row("mda_cga_refused", pc("mda"), cga_screen(4), "", "", refused_adapter(COLOUR_ADAPTER)),
        row("mda_hercules_refused", pc("mda"), hercules_screen(), "", "", refused_adapter(MONO_ADAPTER)),
        row("hercules_graphics", pc("hercules"), hercules_screen(), "", "x",
            waits(shown_as(ScreenKind::hercules, 720, 348))),
        // CGA.
        row("cga_mode4", pc("cga"), cga_screen(4, 0x11), "", "x",
            waits(with_colour_select(shown_as(ScreenKind::cga, 320, 200), 0x11))),
        // Mode 6 keeps the colour select that its mode set gives.
        row("cga_mode6_timer", pc("cga"), cga_screen(6, 0x11), "/T1", "",
            waits(with_colour_select(shown_as(ScreenKind::cga, 640, 200), 0x3F))),
        row("cga_80x25_in_place_any_key", pc("cga"), coloured(text(80, 25), 0x25), "/K", "{f1}",
            waits(with_colour_select(text_shown(80, 25), 0x25))),
        row("cga_40x25", pc("cga"), text(40, 25, 1), "", "x", waits(text_shown(40, 25))),
        row("cga_mode7_in_place", pc("cga"), text(80, 25, 7), "", "x", waits(in_mode(text_shown(80, 25), 3))),
        row("cga_entry_40x25_mode7_as_mode2", pc_in_mode("cga", 1), text(80, 25, 7), "", "x",
            waits(in_mode(text_shown(80, 25), 2))),
        row("mda_80x43_refused", pc("mda"), text(80, 43, 7), "", "",
            refused_geometry("80x43 monochrome resolution (BIOS mode 07h)")),
        row("cga_80x43_refused", pc("cga"), text(80, 43), "", "",
            refused_geometry("80x43 color resolution (BIOS mode 03h)")),
        row("cga_hercules_refused", pc("cga"), hercules_screen(), "", "", refused_adapter(MONO_ADAPTER)),
        // Start-up: the command line and DOS memory.
        row("vga_80x25_no_wait", pc("vga"), text(80, 25), "/N", "", stays(text_shown(80, 25))),
        row("vga_key_list_spaced", pc("vga"), text(80, 25), " /K yn", "y", waits(text_shown(80, 25), 1)),
        row("ega_80x25_timer", pc("ega"), text(80, 25), "/T2", "", waits(text_shown(80, 25))),
        row("vga_timer_zero_refused", pc("vga"), text(80, 25), "/T0", "",
            refused_untouched("\rSCREEN.EXE: \rTimer value out of range (1-3600).")),
        row("vga_resize_refused", with_free_memory(pc("vga"), text(80, 25), -1), text(80, 25), "", "",
            refused_untouched("\rSCREEN.EXE: \rNot enough memory.")),
        row("vga_work_block_refused", with_free_memory(pc("vga"), text(80, 25), 1 + 0x0940 - 1), text(80, 25), "", "",
            refused_untouched("\rSCREEN.EXE: \rNot enough memory.")),
        // One paragraph short of each block the saves ask for, and exactly
        // enough: each block behind a header paragraph of its own. Without
        // the palette block the restore's mode set brings the BIOS palette.
        row("vga_palette_block_refused", with_free_memory(pc("vga"), with_font, 1 + 0x0940 + 1 + 0x33 - 1), with_font, "",
            "x", waits(with_stored_palette(text_shown(80, 43)))),
        row("vga_palette_block_exact", with_free_memory(pc("vga"), with_font, 1 + 0x0940 + 1 + 0x33), with_font, "", "x",
            waits(with_stored_palette(text_shown(80, 43)))),
        row("vga_font_block_refused", with_free_memory(pc("vga"), with_font, 1 + 0x0940 + 1 + 0x33 + 1 + 0x202 - 1),
            with_font, "", "x", waits(with_stored_palette(text_shown(80, 43)))),
        row("vga_font_block_exact", with_free_memory(pc("vga"), with_font, 1 + 0x0940 + 1 + 0x33 + 1 + 0x202), with_font,
            "", "x", waits(with_stored_block(text_shown(80, 43)))),
        row("vga_80x50_font_and_palette", pc("vga"), with_fonts(text(80, 50), 8), "", "x",
            waits(with_stored_block(text_shown(80, 50)))),
        row("vga_80x50_font_and_palette_fixed", pc("vga"), with_fonts(text(80, 50), 8), "/F", "x",
            stays(with_stored_block(text_shown(80, 50)))),
        row("hercules_cga_refused", pc("hercules"), cga_screen(4), "/N", "", refused_adapter(COLOUR_ADAPTER)),
        // Restores to an entry display other than the power-on one.
        row("vga_entry_80x50", pc_at("vga", 0, 50), text(80, 25), "", "x", waits(text_shown(80, 25))),
        row("vga_entry_80x43", pc_at("vga", 0, 43), text(80, 25), "", "x", waits(text_shown(80, 25))),
        row("svga_entry_132x25_tool_mode3", with_tool(pc_at("svga", 132, 25), 3), text(80, 25), "", "x",
            waits(text_shown(80, 25))),
        row("svga_entry_132x25_vbe_refused", vbe_refusing(with_tool(pc_at("svga", 132, 25), 3), 0x109), text(80, 25),
            "", "x", restored_to(text_shown(80, 25), 3, text_80x25)),
        row("svga_entry_132x43_vbe_refused", vbe_refusing(with_tool(pc_at("svga", 132, 43), 3), 0x10A), text(80, 25),
            "", "x", restored_to(text_shown(80, 25), 3, text_80x43)),
        row("svga_tool_mode_54h", with_tool(pc("svga"), 0x54), text(80, 43), "", "x",
            restored_to(text_shown(80, 43), 0x54, {ScreenKind::text, 132, 43})),
        row("vga_entry_mode_call", with_tool(with_mode_call(pc("vga"), 0x6F05), 3, 0x6F05), text(80, 43), "", "x",
            waits(text_shown(80, 43))),
    };
}

}  // namespace

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> table = build_table();
    return table;
}

}  // namespace testing_support
