// vitrine probe: runs the viewer's entry-state capture on a simulated PC and
// prints what it recorded.
#include <fmt/core.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/numbers.h"
#include "files/whole_file.h"
#include "sim/screen_file_run.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace cli {
namespace {

struct ProbeOptions {
    std::string adapter = "vga";
    std::string file;
    int entry_mode = -1;
    int entry_rows = 0;
    int entry_columns = 0;
    int entry_page = 0;
    bool ega_inactive = false;
    std::string extended_mode_call;
    std::string vbe_signature;
    std::vector<std::string> vbe_unlisted, vbe_info_refused, vbe_unsupported, vbe_set_refused;
    std::string vesa_mode;
    std::string tool_mode, tool_bx = "0", tool_cx = "0";
};

// A number as the user writes one: 132, 0x10A or 10Ah.
u32 parse_number(const std::string& text, std::string_view what) {
    std::optional<unsigned long> value = pc_number(text, 0xFFFF);
    if (!value) throw std::invalid_argument(fmt::format("{} '{}' is not a number from 0 to FFFFh", what, text));
    return static_cast<u32>(*value);
}

sim::VideoConfig video_config(const ProbeOptions& o) {
    sim::VideoConfig video = sim::video_preset(o.adapter);
    if (o.entry_mode >= 0) video.entry.mode = static_cast<u8>(o.entry_mode);
    video.entry.rows = static_cast<u8>(o.entry_rows);
    video.entry.columns = static_cast<u8>(o.entry_columns);
    video.entry.page = static_cast<u8>(o.entry_page);
    video.ega_inactive = o.ega_inactive;
    if (!o.extended_mode_call.empty())
        video.extended_mode_call = static_cast<u16>(parse_number(o.extended_mode_call, "extended mode call"));
    if (!o.vbe_signature.empty()) video.vbe.signature = o.vbe_signature;
    auto each_mode = [&video](const std::vector<std::string>& modes, bool sim::VbeModeKnobs::*knob) {
        for (const std::string& m : modes) video.vbe.mode(static_cast<u16>(parse_number(m, "VBE mode"))).*knob = false;
    };
    each_mode(o.vbe_unlisted, &sim::VbeModeKnobs::listed);
    each_mode(o.vbe_info_refused, &sim::VbeModeKnobs::info_answered);
    each_mode(o.vbe_unsupported, &sim::VbeModeKnobs::supported);
    each_mode(o.vbe_set_refused, &sim::VbeModeKnobs::settable);
    sim::check_video_config(video);
    return video;
}

std::vector<u8> screen_bytes(const ProbeOptions& o) {
    if (!o.file.empty()) return files::read_file(o.file);
    std::vector<u8> cells;
    for (int cell = 0; cell < 80 * 25; ++cell) {
        cells.push_back(' ');
        cells.push_back(0x07);
    }
    return writer::build_screen_file(writer::text_screen(80, 25, cells));
}

void print_hex(std::string_view name, u32 value) { fmt::print("{} {:X}h\n", name, value); }
void print_decimal(std::string_view name, u32 value) { fmt::print("{} {}\n", name, value); }

void print_record(const viewer::ViewerState& s, const viewer::ScreenHeader& h) {
    print_decimal("wanted_mode_copy", s.wanted_mode_copy);
    print_decimal("vesa_mode", h.vesa_mode);
    print_decimal("entry_mode", s.entry_mode);
    print_decimal("cur_columns", s.cur_columns);
    print_decimal("entry_columns", s.entry_columns);
    print_hex("crtc_port", s.crtc_port);
    print_hex("status_port", s.status_port);
    print_decimal("mode_control", s.mode_control);
    print_decimal("entry_colour_select", s.entry_colour_select);
    print_decimal("char_height", s.char_height);
    print_decimal("entry_char_height", s.entry_char_height);
    print_decimal("ega_info", s.ega_info);
    print_decimal("entry_cursor_shape", s.entry_cursor_shape);
    print_decimal("tool_mode", s.tool_mode);
    print_decimal("entry_mode_call", s.entry_mode_call);
    print_hex("video_seg", s.video_seg);
    print_decimal("cur_rows", s.cur_rows);
    print_decimal("entry_rows", s.entry_rows);
    print_decimal("ega_rows", s.ega_rows);
    print_decimal("vga_present", s.vga_present);
    print_decimal("vga_alpha_mode", s.vga_alpha_mode);
    print_decimal("entry_char_map", s.entry_char_map);
    print_decimal("entry_palette7", s.entry_palette7);
    print_decimal("entry_misc_output", s.entry_misc_output);
    print_hex("retrace_mask", s.retrace_mask);
}

void run_probe(const ProbeOptions& o) {
    sim::MachineConfig config;
    config.video = video_config(o);
    if (!o.tool_mode.empty()) {
        config.resident_tool.present = true;
        config.resident_tool.dl = static_cast<u8>(parse_number(o.tool_mode, "tool mode"));
        config.resident_tool.bx = static_cast<u16>(parse_number(o.tool_bx, "tool BX"));
        config.resident_tool.cx = static_cast<u16>(parse_number(o.tool_cx, "tool CX"));
    }
    const std::vector<u8> file = screen_bytes(o);
    std::optional<u16> vesa_mode;
    if (!o.vesa_mode.empty()) vesa_mode = static_cast<u16>(parse_number(o.vesa_mode, "VESA mode"));
    const sim::EntryCapture entry = sim::capture_entry(file, config, vesa_mode);
    print_record(entry.state, entry.header);
}

}  // namespace

void add_probe_command(CLI::App& app) {
    auto o = std::make_shared<ProbeOptions>();
    CLI::App* probe = app.add_subcommand(
        "probe", "Run the viewer's entry-state capture on a simulated PC and print the fields it recorded.");
    probe->add_option("--adapter", o->adapter, "Display preset")
        ->check(CLI::IsMember(sim::video_preset_names()))
        ->capture_default_str();
    probe->add_option("--file", o->file, "Screen file whose viewer runs (default: a built-in 80 x 25 text screen)")
        ->type_name("FILE");
    probe->add_option("--entry-mode", o->entry_mode, "BIOS mode in force at entry (default: 3, or 7 on a monochrome display)")
        ->check(CLI::Range(0, 255));
    probe->add_option("--entry-rows", o->entry_rows, "Text rows at entry: 28, 43 or 50 (EGA/VGA), or with --entry-columns 132")
        ->check(CLI::Range(0, 255));
    probe->add_option("--entry-columns", o->entry_columns, "132: VBE text at entry (svga)")->check(CLI::Range(0, 255));
    probe->add_option("--entry-page", o->entry_page, "Display page shown at entry")->check(CLI::Range(0, 7));
    probe->add_flag("--ega-inactive", o->ega_inactive, "The EGA/VGA sits beside an active MDA or CGA");
    probe->add_option("--extended-mode-call", o->extended_mode_call, "AX of the BIOS's own mode-set call (mode in BL)")
        ->type_name("AX");
    probe->add_option("--vbe-signature", o->vbe_signature, "Signature of the VBE controller block (svga)")
        ->type_name("TEXT");
    probe->add_option("--vbe-unlisted", o->vbe_unlisted, "VBE mode left out of the mode list")->type_name("MODE");
    probe->add_option("--vbe-info-refused", o->vbe_info_refused, "VBE mode whose mode information is refused")
        ->type_name("MODE");
    probe->add_option("--vbe-unsupported", o->vbe_unsupported, "VBE mode whose attribute bit 0 is clear")
        ->type_name("MODE");
    probe->add_option("--vbe-set-refused", o->vbe_set_refused, "VBE mode that function 4F02h refuses")
        ->type_name("MODE");
    probe->add_option("--vesa-mode", o->vesa_mode, "VESA mode stored in the screen's header, checked at entry")
        ->type_name("MODE");
    probe->add_option("--tool-mode", o->tool_mode, "A resident capture tool answers with this DL")->type_name("DL");
    probe->add_option("--tool-bx", o->tool_bx, "BX of the tool's answer (0630h or more: CX is valid)")->type_name("BX");
    probe->add_option("--tool-cx", o->tool_cx, "CX of the tool's answer: the mode-set call")->type_name("CX");
    probe->footer(help_footer("Numbers are decimal, or hexadecimal as 10Ah or 0x10A.\n\n"
                              "Examples:\n  vitrine probe --adapter hercules\n"
                              "  vitrine probe --adapter svga --vesa-mode 109h --vbe-unsupported 109h"));
    probe->callback([o] { run_probe(*o); });
}

}  // namespace cli
