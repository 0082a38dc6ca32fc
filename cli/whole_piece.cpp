#include "cli/whole_piece.h"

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

render::Image stacked(const std::vector<render::Image>& strips) {
    unsigned height = 0;
    for (const render::Image& image : strips) height += image.height;
    render::Image whole(strips.front().width, height);
    auto to = whole.rgb.begin();
    for (const render::Image& image : strips) to = std::copy(image.rgb.begin(), image.rgb.end(), to);
    return whole;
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

std::vector<u8> whole_piece_png(const sim::Snapshot& shown, const writer::ScreenFileInfo& info,
                                const render::RenderOptions& look, const render::PngOptions& options) {
    const unsigned rows = info.stored_rows(), per_strip = strip_rows(info.row_bytes);
    std::vector<render::Image> strips;
    for (unsigned first = 0; first < rows; first += per_strip)
        strips.push_back(render::render_image(strip(shown, info, first, std::min(per_strip, rows - first)), look));
    render::Image whole = render::resized(stacked(strips), {options.scale, false});
    if (!options.aspect) return render::encode_png(whole);
    // The first screen's rows, stretched to 3:4 of its width.
    const unsigned screen_height = render::picture_height(shown) * options.scale;
    const unsigned screen_stretched = (whole.width * 3 + 2) / 4;
    const auto height = static_cast<unsigned>(std::size_t{whole.height} * screen_stretched / screen_height);
    return render::encode_png(stretched(whole, height));
}

}  // namespace cli
