#include "render/png/zlib_stream.h"

#include <zlib.h>

#include <algorithm>

#include "render/png/deflate_block.h"

namespace render::png {
namespace {

// Deflate with a 32 KiB window, no dictionary; the header's check bits make
// it a multiple of 31.
constexpr u8 ZLIB_METHOD = 0x78, ZLIB_FLAGS = 0xDA;
// Symbols a block: codes fitted to a stretch of the picture, and headers
// that stay a small share of it.
constexpr std::size_t BLOCK_SYMBOLS = 16384;
constexpr std::size_t COSTS_SAMPLE = 32 * 1024;

void put32_big_endian(std::vector<u8>& out, u32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<u8>(value >> shift));
}

}  // namespace

std::vector<u8> zlib_stream(std::span<const u8> data, const PictureShape& shape) {
    // A first parse shows what the symbols will cost, the second weighs its
    // choices by that. A picture's first stretch tells enough of the rest.
    const std::span<const u8> sample = data.first(std::min(data.size(), COSTS_SAMPLE));
    const std::vector<Symbol> symbols = find_matches(data, shape, costs_of(find_matches(sample, shape, first_guess_costs())));
    std::vector<u8> out = {ZLIB_METHOD, ZLIB_FLAGS};
    out.reserve(data.size() / 4 + 64);
    BitWriter bits(out);
    std::size_t first = 0, byte = 0;
    do {
        const std::size_t end = std::min(symbols.size(), first + BLOCK_SYMBOLS);
        std::size_t bytes = 0;
        for (std::size_t i = first; i < end; ++i) bytes += symbols[i].is_match() ? symbols[i].length() : 1;
        write_block(bits, std::span(symbols).subspan(first, end - first), data.subspan(byte, bytes),
                    end == symbols.size());
        first = end;
        byte += bytes;
    } while (first < symbols.size());
    bits.align();
    put32_big_endian(out, static_cast<u32>(adler32_z(adler32(0, nullptr, 0), data.data(), data.size())));
    return out;
}

}  // namespace render::png
