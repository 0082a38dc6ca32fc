// vitrine info: shows the layout of a screen file, and the SAUCE record of a
// screen file or of art.
#include <fmt/core.h>

#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/adapter_check.h"
#include "cli/commands.h"
#include "cli/dos_path.h"
#include "cli/made_report.h"
#include "cli/report.h"
#include "cli/sauce_report.h"
#include "record/extension.h"
#include "record/screen_header.h"
#include "files/whole_file.h"
#include "import/sauce.h"
#include "platform/dos86/viewer86.h"
#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"

namespace cli {
namespace {

std::string screen_type_name(u8 type) {
    switch (type) {
    case viewer::SCREEN_TEXT: return fmt::format("text ({})", hex8(type));
    case viewer::SCREEN_CGA: return fmt::format("CGA graphics ({})", hex8(type));
    case viewer::SCREEN_HERCULES: return fmt::format("Hercules graphics ({})", hex8(type));
    default: return fmt::format("unknown, shown as four-bank graphics ({})", hex8(type));
    }
}

// The code after the data: the 386 viewer's, or the 8086 viewer's module.
std::string code_after_data(const reader::ViewerCode& code, const reader::ScreenFileInfo& info) {
    const std::string at = fmt::format("at paragraph {:03X}h", code.paragraph);
    if (code.size == 0) return at + ", past the end of the file";
    const std::string text = fmt::format("{}, {} bytes", at, code.size);
    return info.data_ends_before_code() ? text : text + ", overlapping the screen data";
}

std::string viewer_code(const reader::ScreenFileInfo& info) {
    if (!info.code) return "none of vitrine's";
    const reader::ViewerCode& code = *info.code;
    if (code.kind == reader::ViewerKind::i386) return "386, " + code_after_data(code, info);
    const std::string region = fmt::format("8086, {} bytes below the header", viewer86::VIEWER86_CODE_END - 0x14C);
    return code.paragraph == 0 ? region : region + "; its module " + code_after_data(code, info);
}

// vitrine's own fields (writer/extended_layout.md), when the file has them.
void print_extension(const reader::ScreenFileInfo& info) {
    if (!info.extension) {
        print_line("extension", "none");
        return;
    }
    print_line("extension", fmt::format("VX version {}", viewer::EXT_VERSION));
    print_line("ice colours", info.extension->ice ? "yes: attribute bit 7 brightens the background" : "no");
    print_line("stored rows", info.stored_rows());
    if (info.extension->play) {
        const writer::PlayedStream& stream = *info.extension->play;
        print_line("plays", fmt::format("{}; their index at {:X}h", played_text(info), info.index_offset));
        print_line("play rate", fmt::format("{} characters a second", stream.rate));
        print_line("play length", fmt::format("{} characters", stream.length));
        print_line("play blank", fmt::format("attribute {:02X}h", stream.blank));
    } else if (info.row_blocks)
        print_line("row blocks", fmt::format("{}; their index at {:X}h", row_blocks_text(*info.row_blocks, info.rows),
                                             info.index_offset));
    else
        print_line("row index", info.index_offset ? fmt::format("at {:X}h", info.index_offset) : std::string("none"));
}

void print_info(const reader::ScreenFileInfo& info, std::span<const u8> file, const std::string& path) {
    print_line("file size", info.file_size);
    print_line("mz pages", info.mz_pages);
    print_line("image pages", info.image_pages);
    print_line("screen type", screen_type_name(info.screen_type));
    print_line("screen mode", hex8(info.screen_mode));
    print_line("colour select", hex8(info.colour_select));
    print_line("columns", info.columns);
    print_line("rows", info.rows);  // of the display
    print_line("row bytes", info.row_bytes);
    print_line("colour", info.is_colour ? "yes" : "no");
    print_line("mode call", hex16(info.mode_call));
    print_line("vesa mode", hex16(info.vesa_mode));
    print_extension(info);
    print_line("block", info.block ? "present" : "none");
    print_line("palette length", info.block ? info.block->palette_length : 0);
    print_line("font height", info.font_height());
    print_line("font sets", info.block ? info.block->font_sets : 0);
    print_line("compressed size", info.compressed_size);
    print_line("literals", info.literals);
    print_line("runs", info.runs);
    print_line("decoded size", info.rows_data.size());
    print_line("viewer code", viewer_code(info));
    // A file that the viewer cannot run safely is not run on the presets either.
    if (!reader::harm_in(file, info))
        print_line("shown by", shown_by(runs_on_every_preset(file, shown_program_path(path))));
    if (!info.sauce.empty()) print_sauce(info.sauce);
}

// Last, whether the viewer runs the file within its bounds; a file it cannot
// run safely is refused after its layout is shown.
void print_verdict(std::span<const u8> file, const reader::ScreenFileInfo& info) {
    const std::optional<std::string> harm = reader::harm_in(file, info);
    print_line("verdict", harm ? "refused: " + *harm : std::string("the viewer runs it within its bounds"));
    std::fflush(stdout);
    reader::check_runnable(file, info);
}

// A screen file's layout and the SAUCE it keeps, or the SAUCE of art.
void run_info(const std::string& path) {
    files::naming(path, [&] {
        const std::vector<u8> bytes = files::read_file(path);
        if (reader::is_mz_executable(bytes)) {
            const reader::ScreenFileInfo info = reader::read_screen_file(bytes);
            print_info(info, bytes, path);
            print_verdict(bytes, info);
        } else if (import::split_sauce(bytes).sauce) print_sauce(bytes);
        else throw std::runtime_error("not an MZ executable, nor art with a SAUCE record");
    });
}

}  // namespace

void add_info_command(CLI::App& app) {
    auto path = std::make_shared<std::string>();
    CLI::App* info = app.add_subcommand(
        "info", "Show the layout of a screen file (header, block, compressed data, viewer code) and the SAUCE "
                "record it keeps, or the SAUCE record and comments of art.");
    info->add_option("FILE", *path, "Screen file or art to inspect")->type_name("FILE")->required();
    info->footer(help_footer("Examples:\n  vitrine info WELCOME.EXE\n  vitrine info art.ans"));
    info->callback([path] { run_info(*path); });
}

}  // namespace cli
