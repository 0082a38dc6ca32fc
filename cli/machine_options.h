#pragma once
// The simulated PC of show, render and probe: every condition it can be put
// in, as one group of command-line options with one parser and one help
// section.

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "sim/machine.h"
#include "sim/screen_file_run.h"

namespace cli {

// The heading of the options' help section, wherever the help shows it.
inline constexpr const char* MACHINE_OPTIONS_GROUP = "Simulated PC";

class MachineOptions {
public:
    void add_to(CLI::App& command);

    // The PC the options describe, for that build of the viewer. Throws
    // CLI::ValidationError with one line for a combination that no PC can be.
    sim::MachineConfig config(sim::ViewerBuild build) const;
    // The program's path as DOS gives it: --path, else C:\ and the name DOS
    // gives the host file (a screen file that make would write of art).
    std::string program_path(const std::string& host_file, bool as_screen_file) const;
    const std::string& adapter() const { return adapter_; }

private:
    sim::VideoConfig video() const;
    sim::DosConfig dos() const;
    sim::ResidentTool resident_tool() const;

    std::string adapter_ = "vga";
    std::string dos_version_, free_, break_, path_;
    bool program_not_found_ = false;
    std::string entry_mode_, entry_rows_, entry_columns_, entry_lines_, entry_page_;
    bool ega_inactive_ = false;
    std::string vbe_, vbe_signature_;
    std::vector<std::string> vbe_unlisted_, vbe_info_refused_, vbe_unsupported_, vbe_set_refused_;
    std::string extended_mode_call_;
    std::string tool_mode_, tool_bx_, tool_cx_;
    bool no_retrace_ = false;
    bool read_fails_ = false;
    std::string cpu_ = "fast";
};

// --run image|core: the file's own real-mode code under emulation, or the
// host build of the viewer (the default).
void add_run_option(CLI::App& command, sim::ViewerBuild& build);

// A number as the help promises them: decimal, 0x10A or 10Ah, up to `most`.
// Throws CLI::ValidationError naming the option.
unsigned long option_number(const std::string& text, const char* option, unsigned long most);

}  // namespace cli
