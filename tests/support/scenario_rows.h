#pragma once
// The pieces that the scenario tables build their rows from: machines,
// stored screens, what the monitor shows and how the run ends.

#include <string>

#include "support/scenarios.h"

namespace testing_support {

constexpr const char* PREFIX = "\rSCREEN.EXE: Screen requires ";
constexpr const char* MONO_ADAPTER = "a Monochrome Graphics Adapter.";
constexpr const char* COLOUR_ADAPTER = "a Color Graphics Adapter.";

// Only the geometry message ends its line.
std::string needs_geometry(const std::string& size_and_mode);

// Ctrl-Break checking is on at entry, so that the run must turn it off and back on.
sim::MachineConfig pc(const char* preset);
sim::MachineConfig pc_at(const char* preset, u8 entry_columns, u8 entry_rows);
sim::MachineConfig pc_in_mode(const char* preset, u8 entry_mode);
// A resident capture tool that reports this mode, and the call that sets it.
sim::MachineConfig with_tool(sim::MachineConfig config, u8 mode, u16 mode_call = 0);
// The video BIOS's own extended mode set, AX = mode_call with the mode in BL.
sim::MachineConfig with_mode_call(sim::MachineConfig config, u16 mode_call);
sim::MachineConfig vbe_refusing(sim::MachineConfig config, u16 vbe_mode);
// DOS memory for the program block that the screen's file resizes to, and
// `spare` paragraphs more (fewer when negative).
sim::MachineConfig with_free_memory(sim::MachineConfig config, const writer::StoredScreen& screen, int spare);
// The preset's EGA/VGA inactive beside the card of the other display: an MDA
// beside a colour display, a CGA beside a monochrome one, in its text mode.
sim::MachineConfig beside_inactive_ega(const char* preset);

writer::StoredScreen text(u16 columns, u16 rows, u8 mode = 3);
writer::StoredScreen coloured(writer::StoredScreen screen, u8 colour_select);
writer::StoredScreen vesa(writer::StoredScreen screen, u16 vesa_mode);

Shown shown_as(sim::ScreenKind kind, u16 columns, u16 rows);
Shown text_shown(u16 columns, u16 rows);
Shown with_colour_select(Shown shown, u8 colour_select);
Shown with_stored_block(Shown shown);
// The stored palette in force, the entry font kept: the font block was refused.
Shown with_stored_palette(Shown shown);
Shown in_mode(Shown shown, u8 mode);
Shown in_entry_colours(Shown shown);

Expectations waits(Shown shown, u8 exit_code = 0);
Expectations stays(Shown shown);
Expectations restored_to(Shown shown, u8 mode, Geometry end);
Expectations refused(const std::string& message);
// A refusal before anything reaches the display.
Expectations refused_untouched(const std::string& message);
Expectations refused_adapter(const char* adapter);
Expectations refused_geometry(const std::string& size_and_mode);

Scenario row(const char* name, const sim::MachineConfig& config, const writer::StoredScreen& screen, const char* tail,
             const char* keys, const Expectations& expect);

}  // namespace testing_support
