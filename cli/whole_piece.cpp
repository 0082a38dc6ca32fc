#include "cli/whole_piece.h"

#include "record/screen_header.h"

namespace cli {

bool shows_piece_of(const sim::Snapshot& shown, const writer::ScreenFileInfo& info) {
    return info.screen_type == viewer::SCREEN_TEXT && shown.kind == sim::ScreenKind::text &&
           shown.columns == info.row_bytes && shown.rows == info.rows;
}

std::vector<u8> whole_piece_png(const sim::Snapshot& shown, const writer::ScreenFileInfo& info,
                                const render::RenderOptions& look, const render::PngOptions& options) {
    return render::stored_rows_png(shown, {info.rows_data, info.stored_rows()}, look, options);
}

}  // namespace cli
