// vitrine probe: runs the viewer's entry-state capture on a simulated PC and
// prints what it recorded.
#include <fmt/core.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/machine_options.h"
#include "files/whole_file.h"
#include "sim/screen_file_run.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace cli {
namespace {

struct ProbeOptions {
    MachineOptions machine;
    std::string file;
    std::string vesa_mode;
};

std::vector<u8> screen_bytes(const ProbeOptions& o) {
    if (!o.file.empty()) return files::read_file(o.file);
    std::vector<u8> cells;
    for (int cell = 0; cell < 80 * 25; ++cell) {
        cells.push_back(' ');
        cells.push_back(0x07);
    }
    return writer::build_screen_file(writer::text_screen(80, 25, cells));
}

// Every field in hexadecimal, as wide as the field.
template <class Field> void print_field(std::string_view name, Field value) {
    fmt::print("{} {:0{}X}h\n", name, value, 2 * sizeof(Field));
}

void print_record(const viewer::ViewerState& s, const viewer::ScreenHeader& h) {
    print_field("wanted_mode_copy", s.wanted_mode_copy);
    print_field("vesa_mode", h.vesa_mode);
    print_field("entry_mode", s.entry_mode);
    print_field("cur_columns", s.cur_columns);
    print_field("entry_columns", s.entry_columns);
    print_field("crtc_port", s.crtc_port);
    print_field("status_port", s.status_port);
    print_field("mode_control", s.mode_control);
    print_field("entry_colour_select", s.entry_colour_select);
    print_field("char_height", s.char_height);
    print_field("entry_char_height", s.entry_char_height);
    print_field("ega_info", s.ega_info);
    print_field("entry_cursor_shape", s.entry_cursor_shape);
    print_field("tool_mode", s.tool_mode);
    print_field("entry_mode_call", s.entry_mode_call);
    print_field("video_seg", s.video_seg);
    print_field("cur_rows", s.cur_rows);
    print_field("entry_rows", s.entry_rows);
    print_field("ega_rows", s.ega_rows);
    print_field("vga_present", s.vga_present);
    print_field("vga_alpha_mode", s.vga_alpha_mode);
    print_field("entry_char_map", s.entry_char_map);
    print_field("entry_palette7", s.entry_palette7);
    print_field("entry_misc_output", s.entry_misc_output);
    print_field("retrace_mask", s.retrace_mask);
}

void run_probe(const ProbeOptions& o) {
    const sim::MachineConfig config = o.machine.config(sim::ViewerBuild::core);
    std::optional<u16> vesa_mode;
    if (!o.vesa_mode.empty()) vesa_mode = static_cast<u16>(option_number(o.vesa_mode, "--vesa-mode", 0xFFFF));
    const std::vector<u8> file = screen_bytes(o);
    const sim::EntryCapture entry = sim::capture_entry(file, config, vesa_mode);
    print_record(entry.state, entry.header);
}

}  // namespace

void add_probe_command(CLI::App& app) {
    auto o = std::make_shared<ProbeOptions>();
    CLI::App* probe = app.add_subcommand(
        "probe", "Run the viewer's entry-state capture on a simulated PC and print the fields it recorded.");
    probe->add_option("--file", o->file, "Screen file whose viewer runs (default: a built-in 80 x 25 text screen)")
        ->type_name("FILE");
    probe->add_option("--vesa-mode", o->vesa_mode, "VESA mode stored in the screen's header, checked at entry")
        ->type_name("MODE");
    o->machine.add_to(*probe);
    probe->footer(help_footer("Every field is printed in hexadecimal, as wide as the field.\n\n"
                              "Examples:\n  vitrine probe --adapter hercules\n"
                              "  vitrine probe --adapter svga --vesa-mode 109h --vbe-unsupported 109h\n"
                              "  vitrine probe --adapter ega --ega-inactive --tool-mode 0Dh"));
    probe->callback([o] { run_probe(*o); });
}

}  // namespace cli
