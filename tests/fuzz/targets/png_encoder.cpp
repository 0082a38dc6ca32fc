// The PNG encoder: pictures of random cells in random fonts and colours,
// 1 to 4,096 columns, each read back by libpng and by zlib, pixel for pixel.
//
// Input: two bytes of columns (1 to 4,096), a byte of rows, a byte of the
// cell's size (bit 0: 9 dots wide, bits 1-5: 1 to 32 lines), the DAC's 48
// colour bytes, then the font and the cells, both taken from the rest of the
// input over and over.

#include <png.h>
#include <zlib.h>

#include <algorithm>

#include "render/packed_rows.h"
#include "render/png.h"
#include "targets.h"

namespace fuzz {
namespace {

constexpr std::size_t HEAD = 4 + 48;
// Pictures stay under about a million pixels, so that a run stays short.
constexpr unsigned MOST_CELLS = 4096 * 2;

u8 byte_at(Input input, std::size_t i) { return input.size() > HEAD ? input[HEAD + i % (input.size() - HEAD)] : u8(i); }

sim::Snapshot look_of(Input input, unsigned columns) {
    sim::Snapshot s;
    s.visible = true;
    s.kind = sim::ScreenKind::text;
    s.mode = 3;
    s.columns = static_cast<u16>(columns);
    s.rows = 1;
    s.char_width = input[3] & 1 ? 9 : 8;
    s.char_height = static_cast<u8>((input[3] >> 1) % 32 + 1);
    s.video.assign(sim::Snapshot::VIDEO_BYTES, 0);
    for (u8 i = 0; i < 16; ++i) s.attribute_palette[i] = i;
    s.attribute_mode = 0x0C;
    s.dac.assign(768, 0);
    for (unsigned i = 0; i < 48; ++i) s.dac[i] = input[4 + i] & 0x3F;
    s.font_block0.resize(sim::Snapshot::FONT_BLOCK_BYTES);
    for (std::size_t i = 0; i < s.font_block0.size(); ++i) s.font_block0[i] = byte_at(input, i);
    return s;
}

std::vector<u8> decoded_rgb(const std::vector<u8>& png_bytes, unsigned width, unsigned height) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    require(png_image_begin_read_from_memory(&png, png_bytes.data(), png_bytes.size()), "libpng cannot read it");
    require(png.width == width && png.height == height, "libpng reads another size");
    png.format = PNG_FORMAT_RGB;
    std::vector<u8> rgb(std::size_t{width} * height * 3);
    require(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr), "libpng cannot read its pixels");
    return rgb;
}

std::vector<u8> inflated_rows(const std::vector<u8>& png, std::size_t size) {
    std::vector<u8> data;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length =
            std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 | std::size_t{png[at + 2]} << 8 | png[at + 3];
        if (std::equal(png.begin() + long(at) + 4, png.begin() + long(at) + 8, "IDAT"))
            data.insert(data.end(), png.begin() + long(at) + 8, png.begin() + long(at + 8 + length));
        at += 12 + length;
    }
    std::vector<u8> out(size + 1);
    uLongf out_size = out.size();
    require(uncompress(out.data(), &out_size, data.data(), data.size()) == Z_OK, "zlib cannot inflate it");
    out.resize(out_size);
    return out;
}

}  // namespace

bool png_encoder(Input input) {
    if (input.size() < HEAD) return false;
    const unsigned columns = (input[0] | unsigned{input[1]} << 8) % 4096 + 1;
    const unsigned rows = input[2] % std::max(1u, MOST_CELLS / columns) + 1;
    const sim::Snapshot look = look_of(input, columns);
    std::vector<u8> cells(std::size_t{columns} * rows * 2);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = byte_at(input, i * 7 + 3);
    const render::StoredRows stored{cells, rows};
    const render::IndexedImage picture = render::render_stored_rows(look, stored);
    const std::vector<u8> png = render::stored_rows_png(look, stored, {});
    require(decoded_rgb(png, picture.width, picture.height) == picture.rgb().rgb, "libpng reads other pixels");
    const render::PngRows rows_drawn = render::packed_rows(picture);
    require(inflated_rows(png, rows_drawn.scanlines.size()) == rows_drawn.scanlines, "zlib inflates other rows");
    return true;
}

}  // namespace fuzz
