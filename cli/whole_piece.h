#pragma once
// The whole stored piece of a screen that scrolls, drawn as the monitor draws
// its first screen: the mode, font, colours and blinking of that screen, the
// rows of the piece one under the other.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "render/png.h"
#include "sim/video/snapshot.h"
#include "reader/screen_file_reader.h"

namespace cli {

// Whether the monitor shows the screen's text geometry, so that the rest of
// its piece can be drawn in the same look.
bool shows_piece_of(const sim::Snapshot& shown, const reader::ScreenFileInfo& info);

// A picture of a tall piece keeps to this many pixels, so that a render stays
// within a few hundred MB: the rows beyond are cut, which the note says.
constexpr std::size_t MOST_PIXELS = 40'000'000;
// The rows that fit in that bound, at `row_pixels` pixels a row.
unsigned rows_within_bound(unsigned rows, std::size_t row_pixels);

struct PiecePicture {
    std::vector<u8> bytes;  // the file made
    std::optional<std::string> note;  // when rows were cut
};

// `shown` is the monitor with the screen's first rows (shows_piece_of).
// With aspect, rows are stretched as much as those of the first screen.
PiecePicture whole_piece_png(const sim::Snapshot& shown, const reader::ScreenFileInfo& info,
                             const render::RenderOptions& look, const render::PngOptions& options);

}  // namespace cli
