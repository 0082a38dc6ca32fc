#pragma once
// Pictures as PNG files: 8-bit RGB, enlarged by a whole factor and, if asked,
// stretched to the 4:3 shape of the monitor by repeating rows (nearest row:
// no blur, so pixel edges stay sharp; rows repeat unevenly where the factor
// is not whole, as in 640 x 200 -> 640 x 480).

#include <vector>

#include "render/render.h"

namespace render {

struct PngOptions {
    unsigned scale = 1;  // 1 to 8
    bool aspect = false;  // height = 3/4 of the width
};

// The picture at the size the options give.
Image resized(const Image& image, const PngOptions& options);
IndexedImage resized(const IndexedImage& image, const PngOptions& options);

// Indexed colour for pictures of at most 256 colours, packed to the fewest
// bits a pixel that hold them.
std::vector<u8> encode_png(const Image& image);
std::vector<u8> encode_png(const IndexedImage& image);

// What the monitor shows, as the options draw and size it.
std::vector<u8> snapshot_png(const sim::Snapshot& s, const RenderOptions& render_options,
                             const PngOptions& png_options = {});

// Stored rows (render_stored_rows) as the options draw and size them; with
// aspect, stretched as much as the snapshot's own rows would be.
std::vector<u8> stored_rows_png(const sim::Snapshot& s, StoredRows rows, const RenderOptions& render_options,
                                const PngOptions& png_options = {});

}  // namespace render
