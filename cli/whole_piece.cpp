#include "cli/whole_piece.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>

#include "record/screen_header.h"

namespace cli {
namespace {

// Rows of the piece that one snapshot's video memory holds.
unsigned strip_rows(unsigned columns) { return static_cast<unsigned>(sim::Snapshot::VIDEO_BYTES / (2u * columns)); }

// The monitor as it would show rows first..first+count of the piece.
sim::Snapshot strip(const sim::Snapshot& shown, const writer::ScreenFileInfo& info, unsigned first, unsigned count) {
    sim::Snapshot s = shown;
    s.rows = static_cast<u16>(count);
    s.display_start = 0;
    s.cursor.shown = false;
    std::fill(s.video.begin(), s.video.end(), u8{0});
    const std::size_t width = info.row_bytes;
    for (std::size_t row = 0; row < count; ++row) {
        // Stored rows hold the characters, then the attributes.
        const u8* stored = info.rows_data.data() + (first + row) * 2 * width;
        for (std::size_t column = 0; column < width; ++column) {
            s.video[(row * width + column) * 2] = stored[column];
            s.video[(row * width + column) * 2 + 1] = stored[width + column];
        }
    }
    return s;
}

// Each row repeated as the nearest row of the taller picture.
render::Image stretched(const render::Image& image, unsigned height) {
    render::Image out(image.width, height);
    const std::size_t row_bytes = std::size_t{image.width} * 3;
    for (unsigned y = 0; y < height; ++y) {
        const std::size_t from = std::size_t{y} * image.height / height;
        std::memcpy(&out.rgb[y * row_bytes], &image.rgb[from * row_bytes], row_bytes);
    }
    return out;
}

}  // namespace

bool shows_piece_of(const sim::Snapshot& shown, const writer::ScreenFileInfo& info) {
    return info.screen_type == viewer::SCREEN_TEXT && shown.kind == sim::ScreenKind::text &&
           shown.columns == info.row_bytes && shown.rows == info.rows;
}

// The rows that fit in the picture's bound, at `row_pixels` pixels a row.
unsigned rows_within_bound(unsigned rows, std::size_t row_pixels) {
    return static_cast<unsigned>(std::min<std::size_t>(rows, std::max<std::size_t>(1, MOST_PIXELS / row_pixels)));
}

PiecePicture whole_piece_png(const sim::Snapshot& shown, const writer::ScreenFileInfo& info,
                             const render::RenderOptions& look, const render::PngOptions& options) {
    const unsigned rows = info.stored_rows(), per_strip = strip_rows(info.row_bytes);
    render::Image first = render::render_image(strip(shown, info, 0, std::min(per_strip, rows)), look);
    const unsigned row_height = first.height / std::min(per_strip, rows);
    const std::size_t scale = options.scale;
    const unsigned drawn = rows_within_bound(rows, std::size_t{first.width} * row_height * scale * scale);
    // Each strip goes into its place in the whole as soon as it is drawn.
    render::Image whole(first.width, drawn * row_height);
    for (unsigned at = 0; at < drawn; at += per_strip) {
        const unsigned count = std::min(per_strip, rows - at);
        const render::Image image =
            at == 0 ? std::move(first) : render::render_image(strip(shown, info, at, count), look);
        const std::size_t offset = std::size_t{at} * row_height * whole.width * 3;
        std::copy_n(image.rgb.begin(), std::min(image.rgb.size(), whole.rgb.size() - offset),
                    whole.rgb.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    PiecePicture picture;
    if (drawn < rows)
        picture.note = fmt::format(
            "its piece of {} rows is cut to {} in the picture, which holds at most {} million pixels", rows, drawn,
            MOST_PIXELS / 1000000);
    if (scale > 1) whole = render::resized(whole, {options.scale, false});
    if (!options.aspect) {
        picture.bytes = render::encode_png(whole);
        return picture;
    }
    // The first screen's rows, stretched to 3:4 of its width.
    const unsigned screen_height = render::picture_height(shown) * options.scale;
    const unsigned screen_stretched = (whole.width * 3 + 2) / 4;
    const auto height = static_cast<unsigned>(std::size_t{whole.height} * screen_stretched / screen_height);
    picture.bytes = render::encode_png(stretched(whole, height));
    return picture;
}

}  // namespace cli
