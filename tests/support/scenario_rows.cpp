// The pieces that the scenario tables build their rows from.

#include "support/scenario_rows.h"

#include "support/viewer_runs.h"

namespace testing_support {

using sim::ScreenKind;

// Only the geometry message ends its line.
std::string needs_geometry(const std::string& size_and_mode) { return PREFIX + size_and_mode + "\r\n"; }

// Ctrl-Break checking is on at entry, so that the run must turn it off and back on.
sim::MachineConfig pc(const char* preset) {
    sim::MachineConfig config;
    config.video = sim::video_preset(preset);
    config.dos.break_checking = true;
    return config;
}

sim::MachineConfig pc_at(const char* preset, u8 entry_columns, u8 entry_rows) {
    sim::MachineConfig config = pc(preset);
    config.video.entry.columns = entry_columns;
    config.video.entry.rows = entry_rows;
    return config;
}

sim::MachineConfig pc_in_mode(const char* preset, u8 entry_mode) {
    sim::MachineConfig config = pc(preset);
    config.video.entry.mode = entry_mode;
    return config;
}

// A resident capture tool that reports this mode, and the call that sets it.
sim::MachineConfig with_tool(sim::MachineConfig config, u8 mode, u16 mode_call) {
    config.resident_tool.present = true;
    config.resident_tool.dl = mode;
    config.resident_tool.bx = mode_call ? 0x0630 : 0;
    config.resident_tool.cx = mode_call;
    return config;
}

// The video BIOS's own extended mode set, AX = mode_call with the mode in BL.
sim::MachineConfig with_mode_call(sim::MachineConfig config, u16 mode_call) {
    config.video.extended_mode_call = mode_call;
    return config;
}

sim::MachineConfig vbe_refusing(sim::MachineConfig config, u16 vbe_mode) {
    config.video.vbe.mode(vbe_mode).settable = false;
    return config;
}

sim::MachineConfig with_free_memory(sim::MachineConfig config, const writer::StoredScreen& screen, int spare) {
    const std::vector<u8> file = screen_file(screen);
    const int pages = file[4] | file[5] << 8;
    config.dos.free_paragraphs = static_cast<u16>(pages * 32 + 64 + spare);
    return config;
}

sim::MachineConfig beside_inactive_ega(const char* preset) {
    sim::MachineConfig config = pc(preset);
    config.video.ega_inactive = true;
    config.video.entry.mode = config.video.mono_display ? 3 : 7;
    return config;
}

writer::StoredScreen text(u16 columns, u16 rows, u8 mode) { return patterned_text_screen(columns, rows, mode); }

writer::StoredScreen coloured(writer::StoredScreen screen, u8 colour_select) {
    screen.colour_select = colour_select;
    return screen;
}

writer::StoredScreen vesa(writer::StoredScreen screen, u16 vesa_mode) {
    screen.vesa_mode = vesa_mode;
    return screen;
}

Shown shown_as(ScreenKind kind, u16 columns, u16 rows) {
    Shown shown;
    shown.geometry = {kind, columns, rows};
    return shown;
}

Shown text_shown(u16 columns, u16 rows) { return shown_as(ScreenKind::text, columns, rows); }

Shown with_colour_select(Shown shown, u8 colour_select) {
    shown.colour_select = colour_select;
    return shown;
}

Shown with_stored_block(Shown shown) {
    shown.stored_palette = shown.stored_fonts = true;
    return shown;
}

Shown with_stored_palette(Shown shown) {
    shown.stored_palette = true;
    return shown;
}

Shown in_mode(Shown shown, u8 mode) {
    shown.mode = mode;
    return shown;
}

Shown in_entry_colours(Shown shown) {
    shown.entry_colours = true;
    return shown;
}

Expectations waits(Shown shown, u8 exit_code) {
    Expectations e;
    e.exit_code = exit_code;
    e.waiting = shown;
    return e;
}

Expectations stays(Shown shown) {
    Expectations e = waits(shown);
    e.ending = Ending::left_showing;
    return e;
}

Expectations restored_to(Shown shown, u8 mode, Geometry end) {
    Expectations e = waits(shown);
    e.restored_to = EndMode{mode, end};
    return e;
}

Expectations refused(const std::string& message) {
    Expectations e;
    e.exit_code = 255;
    e.console = message;
    return e;
}

Expectations refused_untouched(const std::string& message) {
    Expectations e = refused(message);
    e.ending = Ending::untouched;
    return e;
}

Expectations refused_adapter(const char* adapter) { return refused_untouched(std::string(PREFIX) + adapter); }

Expectations refused_geometry(const std::string& size_and_mode) {
    Expectations e = refused(needs_geometry(size_and_mode));
    e.cursor_row = 1;
    return e;
}

Scenario row(const char* name, const sim::MachineConfig& config, const writer::StoredScreen& screen, const char* tail,
             const char* keys, const Expectations& expect) {
    Scenario s;
    s.name = name;
    s.config = config;
    s.screen = screen;
    s.tail = tail;
    s.keys = keys;
    s.expect = expect;
    return s;
}

}  // namespace testing_support
