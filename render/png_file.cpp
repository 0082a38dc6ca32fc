#include "render/png_file.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string_view>

#include "render/png/zlib_stream.h"

namespace render {
namespace {

constexpr u8 COLOUR_PALETTE = 3, COLOUR_RGB = 2;

// The bytes of the fewest whole cells that end on a byte boundary, if they
// are few enough to recur within a scan line.
std::size_t cell_bytes(const PngRows& rows) {
    const unsigned bits = rows.cell.width * unsigned(rows.depth) * (rows.rgb ? 3 : 1);
    if (bits == 0) return 0;
    unsigned cells = 1;
    while ((cells * bits) % 8) cells *= 2;
    return cells * bits / 8;
}

// Where the rows repeat: filter None keeps the cells' bytes as they are, so
// a glyph row in the same colours is the same bytes wherever it recurs.
png::PictureShape shape_of(const PngRows& rows) {
    return {rows.row_bytes + 1, rows.cell.height, cell_bytes(rows)};
}

}  // namespace

void put32(std::vector<u8>& out, u32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<u8>(value >> shift));
}

void chunk(std::vector<u8>& out, std::string_view type, const std::vector<u8>& data) {
    put32(out, static_cast<u32>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<u32>(crc32_z(0, out.data() + start, out.size() - start)));
}

std::vector<u8> header(const PngRows& rows) {
    std::vector<u8> data;
    put32(data, rows.width);
    put32(data, rows.height);
    data.insert(data.end(), {static_cast<u8>(rows.depth), rows.rgb ? COLOUR_RGB : COLOUR_PALETTE, 0, 0, 0});
    return data;
}

std::vector<u8> palette_chunk(const std::vector<Rgb>& palette) {
    std::vector<u8> data;
    for (const Rgb& c : palette) data.insert(data.end(), {c.r, c.g, c.b});
    return data;
}

std::vector<u8> deflated(const PngRows& rows) { return png::zlib_stream(rows.scanlines, shape_of(rows)); }

void check_size(const PngRows& rows) {
    if (rows.width == 0 || rows.height == 0 || rows.width > 0x7FFFFFFF || rows.height > 0x7FFFFFFF)
        throw std::runtime_error("the PNG image cannot be made: Invalid IHDR data");
}

std::vector<u8> png_file(const PngRows& rows) {
    check_size(rows);
    std::vector<u8> out(SIGNATURE.begin(), SIGNATURE.end());
    chunk(out, "IHDR", header(rows));
    if (!rows.rgb) chunk(out, "PLTE", palette_chunk(rows.palette));
    chunk(out, "IDAT", deflated(rows));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace render
