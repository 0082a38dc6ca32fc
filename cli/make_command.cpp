// vitrine make: stores a screen in a new screen file.
#include <fmt/core.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/commands.h"
#include "cli/report.h"
#include "writer/file_io.h"
#include "writer/screen_file.h"
#include "writer/screen_file_reader.h"
#include "writer/stored_screen.h"

namespace cli {
namespace {

constexpr u8 COLOUR_TEXT_MODE = 3;
constexpr u8 MONO_TEXT_MODE = 7;

struct MakeOptions {
    std::string raw;  // the one source so far; others will sit beside it
    std::string output;
    u16 columns = 80;
    u16 rows = 25;
    std::optional<u16> mode;
    bool mono = false;
};

// BIOS modes are written in decimal, as 0x13 or as 13h.
CLI::Validator mode_number() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::string digits = text;
            int base = 10;
            if (digits.size() > 2 && (digits.starts_with("0x") || digits.starts_with("0X"))) {
                digits.erase(0, 2);
                base = 16;
            } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
                digits.pop_back();
                base = 16;
            }
            std::size_t used = 0;
            unsigned long value = 0;
            try {
                value = std::stoul(digits, &used, base);
            } catch (const std::exception&) {
                used = 0;
            }
            if (digits.empty() || used != digits.size() || value > 0xFF)
                return fmt::format("'{}' is not a BIOS mode (0-255, 0x13 or 13h)", text);
            text = std::to_string(value);
            return {};
        },
        "");
}

writer::StoredScreen screen_from_raw(const MakeOptions& o, u8 mode) {
    const std::vector<u8> cells = writer::read_file_bytes(o.raw);
    const std::size_t expected = 2u * o.columns * o.rows;
    if (cells.size() != expected)
        throw std::runtime_error(fmt::format("{}: {} bytes, but {} x {} text needs {} (character/attribute pairs)",
                                             o.raw, cells.size(), o.columns, o.rows, expected));
    return writer::text_screen(o.columns, o.rows, cells, mode, !o.mono);
}

void report(const MakeOptions& o, const writer::ScreenFileInfo& info) {
    fmt::print("made {}\n", o.output);
    print_line("geometry", fmt::format("{} x {} {} text", info.columns, info.rows, info.is_colour ? "colour" : "monochrome"));
    print_line("mode", hex8(info.screen_mode));
    print_line("block", info.block ? "present" : "none");
    print_line("file size", info.file_size);
    print_line("compressed size", info.compressed_size);
}

void run_make(const MakeOptions& o) {
    const u8 mode = static_cast<u8>(o.mode.value_or(o.mono ? MONO_TEXT_MODE : COLOUR_TEXT_MODE));
    const writer::StoredScreen screen = screen_from_raw(o, mode);
    const std::vector<u8> file = writer::build_screen_file(screen);
    const writer::ScreenFileInfo info = writer::read_screen_file(file);
    writer::write_screen_file(o.output, file);
    report(o, info);
}

}  // namespace

void add_make_command(CLI::App& app) {
    auto options = std::make_shared<MakeOptions>();
    CLI::App* make = app.add_subcommand("make", "Store a screen in a new screen file (a DOS .EXE).");
    make->add_option("--raw", options->raw,
                     "Text screen dump: character/attribute pairs, row by row, as in video memory")
        ->type_name("DUMP")
        ->required();
    make->add_option("-o,--output", options->output, "Screen file to write")->type_name("OUT.EXE")->required();
    const CLI::Validator text_size = CLI::Range(1, 255).description("");
    make->add_option("--columns", options->columns, "Text columns, 1-255")
        ->type_name("N")
        ->capture_default_str()
        ->check(text_size);
    make->add_option("--rows", options->rows, "Text rows, 1-255")->type_name("N")->capture_default_str()->check(text_size);
    make->add_option("--mode", options->mode, "BIOS video mode: 3, 0x13 or 13h [default: 3, or 7 with --mono]")
        ->type_name("M")
        ->transform(mode_number());
    make->add_flag("--mono", options->mono, "Monochrome screen: colour flag off, mode 7 unless --mode says otherwise");
    make->footer("Example:\n  vitrine make --raw examples/welcome.raw -o WELCOME.EXE");
    make->callback([options] { run_make(*options); });
}

}  // namespace cli
