#include "render/render.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "render/graphics.h"
#include "render/text.h"
#include "record/sizes.h"

namespace render {
namespace {

constexpr unsigned MAX_TEXT_CELLS = sim::Snapshot::VIDEO_BYTES / 2;
constexpr unsigned MAX_STORED_CELLS = 4096u * 255;  // a screen of the widest art and the most rows
constexpr unsigned MAX_GRAPHICS_SIDE = 1024;

[[noreturn]] void refuse(const std::string& why) { throw std::runtime_error(why); }

// Stored rows are drawn from their own cells, not from video memory, so
// their screen may have more cells than video memory holds.
void check_text(const sim::Snapshot& s, unsigned most_cells) {
    const unsigned cells = unsigned{s.columns} * s.rows;
    if (cells == 0 || cells > most_cells || s.char_height == 0 || s.char_height > viewer::MAX_FONT_HEIGHT ||
        (s.char_width != 8 && s.char_width != 9))
        refuse(fmt::format("a text screen of {} x {} cells of {} x {} dots cannot be rendered", s.columns, s.rows,
                           s.char_width, s.char_height));
    if (s.scan_lines > MAX_GRAPHICS_SIDE)
        refuse(fmt::format("a text picture of {} scan lines cannot be rendered", s.scan_lines));
    if (s.font_block0.empty()) return;
    const bool block1_fits = s.font_block1.empty() || s.font_block1.size() == sim::Snapshot::FONT_BLOCK_BYTES;
    if (s.font_block0.size() != sim::Snapshot::FONT_BLOCK_BYTES || !block1_fits)
        refuse(fmt::format("font blocks of {} and {} bytes cannot be rendered; each must be {}",
                           s.font_block0.size(), s.font_block1.size(), sim::Snapshot::FONT_BLOCK_BYTES));
}

void check_graphics(const sim::Snapshot& s) {
    const bool cga_width = s.columns == 320 || s.columns == 640;
    const bool width_fits = s.kind == sim::ScreenKind::cga ? cga_width : s.columns % 8 == 0;
    if (!width_fits || s.columns == 0 || s.columns > MAX_GRAPHICS_SIDE || s.rows == 0 || s.rows > MAX_GRAPHICS_SIDE)
        refuse(fmt::format("a {} graphics screen of {} x {} pixels cannot be rendered",
                           s.kind == sim::ScreenKind::cga ? "CGA" : "Hercules", s.columns, s.rows));
}

void check_snapshot(const sim::Snapshot& s, unsigned most_cells) {
    if (s.kind == sim::ScreenKind::graphics)
        refuse(fmt::format("EGA/VGA graphics (mode {:02X}h) cannot be rendered", s.mode));
    if (s.video.size() != sim::Snapshot::VIDEO_BYTES)
        refuse(fmt::format("a snapshot with {} bytes of video memory cannot be rendered; it must hold {}",
                           s.video.size(), sim::Snapshot::VIDEO_BYTES));
    if (s.kind == sim::ScreenKind::text) check_text(s, most_cells);
    else check_graphics(s);
}

}  // namespace

void check_snapshot(const sim::Snapshot& s) { check_snapshot(s, MAX_TEXT_CELLS); }

void check_stored_rows(const sim::Snapshot& s, StoredRows rows) {
    check_snapshot(s, MAX_STORED_CELLS);
    if (s.kind != sim::ScreenKind::text || rows.cells.size() < std::size_t{rows.rows} * 2 * s.columns)
        refuse(fmt::format("{} stored rows of {} bytes cannot be rendered as rows of {} cells", rows.rows,
                           rows.cells.size(), s.columns));
}

unsigned picture_width(const sim::Snapshot& s) {
    return s.kind == sim::ScreenKind::text ? unsigned{s.columns} * s.char_width : s.columns;
}

unsigned picture_height(const sim::Snapshot& s) {
    if (s.kind != sim::ScreenKind::text) return s.rows;
    return std::max(unsigned{s.rows} * s.char_height, unsigned{s.scan_lines});
}

Image render_image(const sim::Snapshot& s, const RenderOptions& options) { return render_indexed(s, options).rgb(); }

IndexedImage render_indexed(const sim::Snapshot& s, const RenderOptions& options) {
    check_snapshot(s);
    if (!s.visible) return IndexedImage(picture_width(s), picture_height(s), {Rgb{}});
    switch (s.kind) {
    case sim::ScreenKind::text: return render_text(s, options);
    case sim::ScreenKind::cga: return render_cga(s);
    default: return render_hercules(s);
    }
}

IndexedImage render_stored_rows(const sim::Snapshot& s, StoredRows rows, const RenderOptions& options) {
    check_stored_rows(s, rows);
    if (!s.visible) return IndexedImage(picture_width(s), rows.rows * s.char_height, {Rgb{}});
    return render_text_rows(s, rows, options);
}

}  // namespace render
