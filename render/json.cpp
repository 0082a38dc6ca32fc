#include "render/json.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <span>

namespace render {
namespace {

const char* kind_text(sim::ScreenKind kind) {
    switch (kind) {
    case sim::ScreenKind::text: return "text";
    case sim::ScreenKind::cga: return "cga";
    case sim::ScreenKind::hercules: return "hercules";
    default: return "graphics";
    }
}

// Always `size` bytes, so a reader can rely on the length; bytes the
// snapshot lacks read as 0. An empty block stays "".
std::string hex(std::span<const u8> bytes, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    if (bytes.empty()) return {};
    std::string out(2 * size, '0');
    for (std::size_t i = 0; i < std::min(size, bytes.size()); ++i) {
        out[2 * i] = DIGITS[bytes[i] >> 4];
        out[2 * i + 1] = DIGITS[bytes[i] & 0x0F];
    }
    return out;
}

std::string numbers(std::span<const u8> values) { return fmt::format("[{}]", fmt::join(values, ",")); }

}  // namespace

std::string snapshot_json(const sim::Snapshot& s) {
    using sim::Snapshot;
    return fmt::format(
        "{{\"visible\":{},\"kind\":\"{}\",\"mode\":{},\"columns\":{},\"rows\":{},\"char_height\":{},"
        "\"video_segment\":\"{:04X}\",\"video\":\"{}\",\"attribute_palette\":{},\"overscan\":{},\"dac\":{},"
        "\"char_map_select\":{},\"font_block0\":\"{}\",\"font_block1\":\"{}\","
        "\"cursor\":{{\"row\":{},\"column\":{},\"shape\":{}}},\"colour_select\":{}}}",
        s.visible, kind_text(s.kind), s.mode, s.columns, s.rows, s.char_height, s.video_segment,
        hex(s.video, Snapshot::VIDEO_BYTES), numbers(s.attribute_palette), s.overscan, numbers(s.dac),
        s.char_map_select, hex(s.font_block0, Snapshot::FONT_BLOCK_BYTES),
        hex(s.font_block1, Snapshot::FONT_BLOCK_BYTES),
        s.cursor.row, s.cursor.column, s.cursor.shape, s.colour_select);
}

}  // namespace render
