#include "cli/made_report.h"

#include "charset/terminal_text.h"

#include <fmt/core.h>

#include "cli/report.h"
#include "record/screen_header.h"

namespace cli {
namespace {

constexpr u8 CGA_FOUR_COLOUR_LOW = 4;
constexpr u8 CGA_FOUR_COLOUR_HIGH = 5;

}  // namespace

std::string screen_geometry(const writer::ScreenFileInfo& info) {
    if (info.screen_type == viewer::SCREEN_TEXT)
        return fmt::format("{} x {} {} text", info.columns, info.rows, info.is_colour ? "colour" : "monochrome");
    const bool two_bits = info.screen_mode == CGA_FOUR_COLOUR_LOW || info.screen_mode == CGA_FOUR_COLOUR_HIGH;
    const unsigned width = info.row_bytes * (two_bits ? 4u : 8u);
    const char* kind = info.screen_type == viewer::SCREEN_HERCULES ? "Hercules" : "CGA";
    return fmt::format("{} x {} {} graphics", width, info.rows, kind);
}

namespace {

std::string mode(const writer::ScreenFileInfo& info) {
    if (info.vesa_mode == 0) return hex8(info.screen_mode);
    return fmt::format("{}, VESA {}", hex8(info.screen_mode), hex16(info.vesa_mode));
}

std::string block(const writer::ScreenFileInfo& info) {
    if (!info.block) return "none";
    std::string text = "palette";  // the writer stores no block without one
    if (info.block->font_sets)
        text += fmt::format(", {} font set{} of {} lines", info.block->font_sets, info.block->font_sets > 1 ? "s" : "",
                            info.font_height());
    return text;
}

}  // namespace

std::string row_blocks_text(const writer::RowBlockInfo& blocks, u16 rows) {
    return fmt::format("{} of {} rows, {} bytes, {}", blocks.blocks(), rows, blocks.end() - blocks.offsets[1],
                       blocks.streamed ? "read from the file as the piece scrolls" : "loaded with the viewer");
}

void report_made(std::FILE* out, const std::string& target, const writer::ScreenFileInfo& info) {
    fmt::print(out, "made {}\n", charset::escaped(target));
    print_line(out, "geometry", screen_geometry(info));
    if (info.stored_rows() > info.rows)
        print_line(out, "piece", fmt::format("{} rows, scrolled by the keys", info.stored_rows()));
    if (info.row_blocks) print_line(out, "row blocks", row_blocks_text(*info.row_blocks, info.rows));
    print_line(out, "mode", mode(info));
    print_line(out, "block", block(info));
    print_line(out, "file size", info.file_size);
    print_line(out, "compressed size", info.compressed_size);
}

}  // namespace cli
