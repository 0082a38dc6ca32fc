#include "cli/whole_piece.h"

#include <fmt/core.h>

#include <algorithm>

#include "record/screen_header.h"

namespace cli {

unsigned rows_within_bound(unsigned rows, std::size_t row_pixels) {
    return static_cast<unsigned>(std::min<std::size_t>(rows, std::max<std::size_t>(1, MOST_PIXELS / row_pixels)));
}

bool shows_piece_of(const sim::Snapshot& shown, const reader::ScreenFileInfo& info) {
    return info.screen_type == viewer::SCREEN_TEXT && shown.kind == sim::ScreenKind::text &&
           shown.columns == info.row_bytes && shown.rows == info.rows;
}

PiecePicture whole_piece_png(const sim::Snapshot& shown, const reader::ScreenFileInfo& info,
                             const render::RenderOptions& look, const render::PngOptions& options) {
    const unsigned rows = info.stored_rows();
    const std::size_t scale = options.scale;
    const std::size_t row_pixels =
        std::size_t{render::picture_width(shown)} * (render::picture_height(shown) / shown.rows) * scale * scale;
    const unsigned drawn = rows_within_bound(rows, row_pixels);
    PiecePicture picture;
    picture.bytes = render::stored_rows_png(shown, {info.rows_data, drawn}, look, options);
    if (drawn < rows)
        picture.note = fmt::format("its piece of {} rows is cut to {} in the picture, which holds at most {} million pixels",
                                   rows, drawn, MOST_PIXELS / 1000000);
    return picture;
}

}  // namespace cli
