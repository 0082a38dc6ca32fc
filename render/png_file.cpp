#include "render/png_file.h"

#include <fmt/format.h>
#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace render {
namespace {

// Each row filter is tried at libdeflate's fastest level, and the one that
// compresses best there is deflated by zlib searching longer hash chains
// than its level 6 does: on screens the order of the filters rarely changes
// between the efforts (a sample of the rows picks wrongly too often), and
// so measured, zlib with chains of 128 comes out smaller than zlib's 6
// (which other tools use) on busy art too, and in half the time that
// libdeflate's level 9 takes to come close.
constexpr int TRIAL_LEVEL = 1;
constexpr int ZLIB_GOOD_LENGTH = 32, ZLIB_MAX_LAZY = 258, ZLIB_NICE_LENGTH = 258, ZLIB_MAX_CHAIN = 128;
constexpr int ZLIB_WINDOW_BITS = 15, ZLIB_MEMORY_LEVEL = 9;

constexpr std::array<u8, 8> SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr u8 COLOUR_PALETTE = 3, COLOUR_RGB = 2;

enum Filter : u8 { none = 0, sub = 1, up = 2 };

void put32(std::vector<u8>& out, u32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<u8>(value >> shift));
}

void chunk(std::vector<u8>& out, std::string_view type, const std::vector<u8>& data) {
    put32(out, static_cast<u32>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    put32(out, static_cast<u32>(libdeflate_crc32(0, out.data() + start, out.size() - start)));
}

// Every row filtered with one filter, each row behind its filter byte.
std::vector<u8> filtered(const PngRows& rows, Filter filter) {
    const std::size_t stride = rows.row_bytes, left = rows.rgb ? 3 : 1;
    std::vector<u8> out;
    out.reserve((stride + 1) * rows.height);
    for (unsigned y = 0; y < rows.height; ++y) {
        const u8* row = rows.bytes.data() + y * stride;
        const u8* above = y ? row - stride : nullptr;
        out.push_back(filter);
        const std::size_t start = out.size();
        out.insert(out.end(), row, row + stride);
        u8* to = out.data() + start;
        if (filter == sub)
            for (std::size_t x = left; x < stride; ++x) to[x] = static_cast<u8>(row[x] - row[x - left]);
        else if (filter == up && above)
            for (std::size_t x = 0; x < stride; ++x) to[x] = static_cast<u8>(row[x] - above[x]);
    }
    return out;
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Into room that is not cleared first: the pages that the output never
// reaches are never touched.
std::vector<u8> deflated(libdeflate_compressor* compressor, const std::vector<u8>& data) {
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, data.size());
    const std::unique_ptr<u8[]> room(new u8[bound]);
    const std::size_t size = libdeflate_zlib_compress(compressor, data.data(), data.size(), room.get(), bound);
    if (size == 0) throw std::runtime_error("the PNG image cannot be made: deflate failed");
    return {room.get(), room.get() + size};
}

using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;

std::vector<u8> zlib_deflated(const std::vector<u8>& data) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, ZLIB_WINDOW_BITS, ZLIB_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("the PNG image cannot be made: out of memory");
    deflateTune(&z, ZLIB_GOOD_LENGTH, ZLIB_MAX_LAZY, ZLIB_NICE_LENGTH, ZLIB_MAX_CHAIN);
    const std::size_t bound = deflateBound(&z, static_cast<uLong>(data.size()));
    const std::unique_ptr<u8[]> room(new u8[bound]);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = room.get();
    z.avail_out = static_cast<uInt>(bound);
    const int result = deflate(&z, Z_FINISH);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    if (result != Z_STREAM_END) throw std::runtime_error("the PNG image cannot be made: deflate failed");
    return {room.get(), room.get() + size};
}

Compressor compressor(int level) {
    Compressor c(libdeflate_alloc_compressor(level));
    if (!c) throw std::runtime_error("the PNG image cannot be made: out of memory");
    return c;
}

// None, Sub or Up: which one wins depends on the picture (solid areas, text
// in columns of 9-dot cells, text that repeats from line to line). Average
// and Paeth never won on screens.
std::vector<u8> image_data(const PngRows& rows) {
    const Compressor trial = compressor(TRIAL_LEVEL);
    std::vector<u8> best;
    std::size_t best_size = SIZE_MAX;
    for (Filter filter : {none, sub, up}) {
        std::vector<u8> candidate = filtered(rows, filter);
        const std::size_t size = deflated(trial.get(), candidate).size();
        if (size < best_size) {
            best_size = size;
            best = std::move(candidate);
        }
    }
    return zlib_deflated(best);
}

std::vector<u8> header(const PngRows& rows) {
    std::vector<u8> data;
    put32(data, rows.width);
    put32(data, rows.height);
    data.insert(data.end(), {static_cast<u8>(rows.depth), rows.rgb ? COLOUR_RGB : COLOUR_PALETTE, 0, 0, 0});
    return data;
}

}  // namespace

std::vector<u8> png_file(const PngRows& rows) {
    if (rows.width == 0 || rows.height == 0 || rows.width > 0x7FFFFFFF || rows.height > 0x7FFFFFFF)
        throw std::runtime_error("the PNG image cannot be made: Invalid IHDR data");
    std::vector<u8> out(SIGNATURE.begin(), SIGNATURE.end());
    chunk(out, "IHDR", header(rows));
    if (!rows.rgb) {
        std::vector<u8> palette;
        for (const Rgb& c : rows.palette) palette.insert(palette.end(), {c.r, c.g, c.b});
        chunk(out, "PLTE", palette);
    }
    chunk(out, "IDAT", image_data(rows));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace render
