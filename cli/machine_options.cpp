#include "cli/machine_options.h"

#include <fmt/core.h>

#include <stdexcept>

#include "cli/dos_path.h"
#include "cli/numbers.h"

namespace cli {

namespace {

constexpr const char* GROUP_TEXT =
    "The PC that the file runs on, as DOS and the BIOS leave it when the program starts. Numbers are decimal, or "
    "hexadecimal as 10Ah or 0x10A.";

// Paragraphs from the PSP at 0700h to the end of conventional memory.
constexpr unsigned long MOST_FREE_PARAGRAPHS = 0xA000 - 0x0700;

[[noreturn]] void refuse(const std::string& reason) { throw CLI::ValidationError(reason); }

// A choice among words that the option's type name already lists.
CLI::Validator one_of(std::vector<std::string> words) { return CLI::IsMember(std::move(words)).description(""); }

bool given(const std::string& text) { return !text.empty(); }

// "2.11", "3.3" (3.30) or "6.22": DOS reports the minor version in hundredths.
void parse_dos_version(const std::string& text, sim::DosConfig& dos) {
    const std::size_t dot = text.find('.');
    const std::string major = text.substr(0, dot), minor = dot == std::string::npos ? "0" : text.substr(dot + 1);
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.size() <= 2 && part.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(major) || !digits(minor) || major.size() != 1 || std::stoul(major) < 2)
        refuse(fmt::format("--dos: '{}' is not a DOS version from 2.0 on, as 3.30", text));
    dos.major = static_cast<u8>(std::stoul(major));
    dos.minor = static_cast<u8>(std::stoul(minor) * (minor.size() == 1 ? 10 : 1));
}

// Paragraphs, or kilobytes as 600K.
u16 parse_free(const std::string& text) {
    const bool kilobytes = !text.empty() && (text.back() == 'K' || text.back() == 'k');
    const std::string number = kilobytes ? text.substr(0, text.size() - 1) : text;
    const unsigned long most = kilobytes ? MOST_FREE_PARAGRAPHS / 64 : MOST_FREE_PARAGRAPHS;
    const std::optional<unsigned long> value = pc_number(number, most);
    if (!value)
        refuse(fmt::format("--free: '{}' is not a count of paragraphs up to {} or of kilobytes up to {}K", text,
                           MOST_FREE_PARAGRAPHS, MOST_FREE_PARAGRAPHS / 64));
    return static_cast<u16>(kilobytes ? *value * 64 : *value);
}

void each_vbe_mode(const std::vector<std::string>& modes, sim::VideoConfig& video, bool sim::VbeModeKnobs::*knob,
                   const char* option) {
    for (const std::string& text : modes) {
        const u16 mode = static_cast<u16>(option_number(text, option, 0xFFFF));
        try {
            (video.vbe.mode(mode).*knob) = false;
        } catch (const std::invalid_argument& e) {
            refuse(fmt::format("{}: {}", option, e.what()));
        }
    }
}

}  // namespace

unsigned long option_number(const std::string& text, const char* option, unsigned long most) {
    const std::optional<unsigned long> value = pc_number(text, most);
    if (!value) refuse(fmt::format("{}: '{}' is not a number from 0 to {:X}h", option, text, most));
    return *value;
}

void add_run_option(CLI::App& command, sim::ViewerBuild& build) {
    command
        .add_option_function<std::string>(
            "--run", [&build](const std::string& run) { build = run == "image" ? sim::ViewerBuild::image : sim::ViewerBuild::core; },
            "which viewer runs: core (the host build of the viewer, the default) or image (the file's own real-mode "
            "code under emulation)")
        ->type_name("core|image")
        ->check(one_of({"core", "image"}));
}

void MachineOptions::add_to(CLI::App& command) {
    CLI::App* pc = command.add_option_group(MACHINE_OPTIONS_GROUP, GROUP_TEXT);
    pc->add_option("--adapter", adapter_, "Display adapter preset")
        ->type_name("PRESET")
        ->check(CLI::IsMember(sim::video_preset_names()))
        ->capture_default_str();
    pc->add_option("--dos", dos_version_, "DOS version: 2.11, 3.30, 6.22 (default); before 3.0 no name before messages")
        ->type_name("VERSION");
    pc->add_option("--free", free_, "Conventional memory free for the program: paragraphs or NK [default: all, 612K]")
        ->type_name("N|NK");
    pc->add_option("--break", break_, "DOS Ctrl-Break checking at entry [default: off]")
        ->type_name("on|off")
        ->check(one_of({"on", "off"}));
    pc->add_option("--path", path_, "The program's path as DOS gives it [default: C:\\ and the file's 8.3 name]")
        ->type_name("DOSPATH");
    pc->add_flag("--program-not-found", program_not_found_,
                 "DOS does not find or open the program's file at that path (it is gone after the start)");
    pc->add_flag("--read-fails", read_fails_, "Every read of the program's file through DOS fails");
    pc->add_option("--entry-mode", entry_mode_, "BIOS mode at entry [default: 3, 7 on a monochrome display]")
        ->type_name("MODE");
    pc->add_option("--entry-rows", entry_rows_, "Text rows at entry: 25, 28, 43, 50 (EGA/VGA, or 132 columns)")
        ->type_name("N");
    pc->add_option("--entry-columns", entry_columns_, "Text columns at entry: the mode's own, or 132 (VBE text)")
        ->type_name("N");
    pc->add_option("--entry-lines", entry_lines_, "Scan lines of the entry text: 350 or 400 (400 on a VGA only)")
        ->type_name("N");
    pc->add_option("--entry-page", entry_page_, "Display page shown at entry")->type_name("N");
    pc->add_flag("--ega-inactive", ega_inactive_, "The EGA/VGA sits beside an active MDA (colour display) or CGA");
    pc->add_option("--vbe", vbe_, "VBE in the video BIOS [default: on for svga]")
        ->type_name("on|off")
        ->check(one_of({"on", "off"}));
    pc->add_option("--vbe-signature", vbe_signature_, "Signature of the VBE controller block")->type_name("TEXT");
    pc->add_option("--vbe-unlisted", vbe_unlisted_, "VBE mode left out of the mode list")->type_name("MODE");
    pc->add_option("--vbe-info-refused", vbe_info_refused_, "VBE mode whose mode information is refused")
        ->type_name("MODE");
    pc->add_option("--vbe-unsupported", vbe_unsupported_, "VBE mode whose attribute bit 0 is clear")
        ->type_name("MODE");
    pc->add_option("--vbe-set-refused", vbe_set_refused_, "VBE mode that function 4F02h refuses")->type_name("MODE");
    pc->add_option("--extended-mode-call", extended_mode_call_, "AX of the BIOS's own mode-set call (mode in BL)")
        ->type_name("AX");
    pc->add_option("--tool-mode", tool_mode_, "A resident capture tool answers INT 16h 5441h with this DL")
        ->type_name("DL");
    pc->add_option("--tool-bx", tool_bx_, "BX of the tool's answer (0630h or more: CX is valid) [default: 0]")
        ->type_name("BX");
    pc->add_option("--tool-cx", tool_cx_, "CX of the tool's answer: its mode-set call [default: 0]")->type_name("CX");
    pc->add_flag("--no-retrace", no_retrace_, "The status port never shows a retrace");
    pc->add_option("--cpu", cpu_,
                   "Speed of the processor under --run image: fast (instructions take no time) or 8088 (an IBM "
                   "XT's, 4.77 MHz)")
        ->type_name("fast|8088")
        ->check(one_of({"fast", "8088"}))
        ->capture_default_str();
}

sim::MachineConfig MachineOptions::config(sim::ViewerBuild build) const {
    sim::MachineConfig config;
    config.video = video();
    config.dos = dos();
    config.resident_tool = resident_tool();
    config.cpu = cpu_ == "8088" ? sim::CpuSpeed::i8088 : sim::CpuSpeed::fast;
    if (config.cpu != sim::CpuSpeed::fast && build != sim::ViewerBuild::image)
        refuse("--cpu 8088 times the file's own code: it needs --run image (the host build has no instructions)");
    return config;
}

sim::VideoConfig MachineOptions::video() const {
    sim::VideoConfig video = sim::video_preset(adapter_);
    video.ega_inactive = ega_inactive_;
    video.no_retrace = no_retrace_;
    if (given(vbe_)) video.vbe.present = vbe_ == "on";
    // The mode at entry is the active display's: beside an inactive EGA a
    // colour display has the MDA, a monochrome one the CGA.
    if (ega_inactive_) video.entry.mode = video.mono_display ? 3 : 7;
    if (given(entry_mode_)) video.entry.mode = static_cast<u8>(option_number(entry_mode_, "--entry-mode", 0xFF));
    if (given(entry_rows_)) video.entry.rows = static_cast<u8>(option_number(entry_rows_, "--entry-rows", 0xFF));
    if (given(entry_columns_))
        video.entry.columns = static_cast<u8>(option_number(entry_columns_, "--entry-columns", 0xFF));
    if (given(entry_lines_)) video.entry.lines = static_cast<u16>(option_number(entry_lines_, "--entry-lines", 0xFFFF));
    if (given(entry_page_)) video.entry.page = static_cast<u8>(option_number(entry_page_, "--entry-page", 7));
    if (video.entry.columns == 132 && given(entry_mode_))
        refuse("--entry-columns 132 is VBE text, which sets its own mode: leave out --entry-mode");
    const bool vbe_knobs = given(vbe_signature_) || !vbe_unlisted_.empty() || !vbe_info_refused_.empty() ||
                           !vbe_unsupported_.empty() || !vbe_set_refused_.empty();
    if (vbe_knobs && !video.vbe.present) refuse("the --vbe-... options need VBE: --adapter svga, or --vbe on");
    if (given(vbe_signature_)) video.vbe.signature = vbe_signature_;
    each_vbe_mode(vbe_unlisted_, video, &sim::VbeModeKnobs::listed, "--vbe-unlisted");
    each_vbe_mode(vbe_info_refused_, video, &sim::VbeModeKnobs::info_answered, "--vbe-info-refused");
    each_vbe_mode(vbe_unsupported_, video, &sim::VbeModeKnobs::supported, "--vbe-unsupported");
    each_vbe_mode(vbe_set_refused_, video, &sim::VbeModeKnobs::settable, "--vbe-set-refused");
    if (given(extended_mode_call_))
        video.extended_mode_call = static_cast<u16>(option_number(extended_mode_call_, "--extended-mode-call", 0xFFFF));
    try {
        sim::check_video_config(video);
    } catch (const std::invalid_argument& e) {
        refuse(e.what());
    }
    return video;
}

sim::DosConfig MachineOptions::dos() const {
    sim::DosConfig dos;
    if (given(dos_version_)) parse_dos_version(dos_version_, dos);
    if (given(free_)) dos.free_paragraphs = parse_free(free_);
    dos.break_checking = break_ == "on";
    dos.program_file_found = !program_not_found_;
    dos.file_reads_fail = read_fails_;
    return dos;
}

sim::ResidentTool MachineOptions::resident_tool() const {
    sim::ResidentTool tool;
    if (!given(tool_mode_)) {
        if (given(tool_bx_) || given(tool_cx_)) refuse("--tool-bx and --tool-cx are parts of the answer of --tool-mode");
        return tool;
    }
    tool.present = true;
    tool.dl = static_cast<u8>(option_number(tool_mode_, "--tool-mode", 0xFF));
    if (given(tool_bx_)) tool.bx = static_cast<u16>(option_number(tool_bx_, "--tool-bx", 0xFFFF));
    if (given(tool_cx_)) tool.cx = static_cast<u16>(option_number(tool_cx_, "--tool-cx", 0xFFFF));
    return tool;
}

std::string MachineOptions::program_path(const std::string& host_file, bool as_screen_file) const {
    if (given(path_)) return checked_dos_path(path_);
    return dos_program_path(host_file, as_screen_file);
}

}  // namespace cli
