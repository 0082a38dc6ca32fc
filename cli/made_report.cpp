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

std::string screen_geometry(const reader::ScreenFileInfo& info) {
    if (info.screen_type == viewer::SCREEN_TEXT)
        return fmt::format("{} x {} {} text", info.columns, info.rows, info.is_colour ? "colour" : "monochrome");
    const bool two_bits = info.screen_mode == CGA_FOUR_COLOUR_LOW || info.screen_mode == CGA_FOUR_COLOUR_HIGH;
    const unsigned width = info.row_bytes * (two_bits ? 4u : 8u);
    const char* kind = info.screen_type == viewer::SCREEN_HERCULES ? "Hercules" : "CGA";
    return fmt::format("{} x {} {} graphics", width, info.rows, kind);
}

namespace {

std::string mode(const reader::ScreenFileInfo& info) {
    if (info.vesa_mode == 0) return hex8(info.screen_mode);
    return fmt::format("{}, VESA {}", hex8(info.screen_mode), hex16(info.vesa_mode));
}

std::string block(const reader::ScreenFileInfo& info) {
    if (!info.block) return "none";
    std::string text = "palette";  // the writer stores no block without one
    if (info.block->font_sets)
        text += fmt::format(", {} font set{} of {} lines", info.block->font_sets, info.block->font_sets > 1 ? "s" : "",
                            info.font_height());
    return text;
}

}  // namespace

std::string row_blocks_text(const reader::RowBlockInfo& blocks, u16 rows) {
    return fmt::format("{} of {} rows, {} bytes, {}", blocks.blocks(), rows, blocks.end() - blocks.offsets[1],
                       blocks.streamed ? "read from the file as the piece scrolls" : "loaded with the viewer");
}

std::string played_text(const reader::ScreenFileInfo& info) {
    const writer::PlayedStream& stream = *info.extension->play;
    return fmt::format("{:.2f} s at {} baud, {} steps of {} characters in {} block{} of {} bytes, {}",
                       double(stream.length) / stream.rate, stream.rate * 10u, stream.steps.size(), stream.length,
                       info.row_blocks->blocks(), info.row_blocks->blocks() == 1 ? "" : "s",
                       info.row_blocks->end() - info.row_blocks->offsets[1],
                       info.row_blocks->streamed ? "read from the file as it plays" : "loaded with the viewer");
}

std::string made_report(const std::string& target, const reader::ScreenFileInfo& info) {
    std::string text = fmt::format("made {}\n", charset::escaped(target));
    text += report_line("geometry", screen_geometry(info));
    if (info.stored_rows() > info.rows)
        text += report_line("piece", fmt::format("{} rows, scrolled by the keys", info.stored_rows()));
    if (info.extension && info.extension->play) text += report_line("plays", played_text(info));
    else if (info.row_blocks) text += report_line("row blocks", row_blocks_text(*info.row_blocks, info.rows));
    text += report_line("mode", mode(info));
    text += report_line("block", block(info));
    text += report_line("file size", info.file_size);
    text += report_line("compressed size", info.compressed_size);
    return text;
}

}  // namespace cli
