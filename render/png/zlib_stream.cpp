#include "render/png/zlib_stream.h"

#include <algorithm>

#include "render/png/adler32.h"
#include "render/png/deflate_block.h"

namespace render::png {
namespace {

// Deflate with a 32 KiB window, no dictionary; the header's check bits make
// it a multiple of 31.
constexpr u8 ZLIB_METHOD = 0x78, ZLIB_FLAGS = 0xDA;
// Symbols a block at most and, where halves code shorter, at least.
constexpr std::size_t BLOCK_SYMBOLS = 16384, LEAST_BLOCK_SYMBOLS = 512;
// Stretches of 8 KiB, one for each 64 KiB of picture: two at least, 64 at
// most.
constexpr std::size_t SAMPLE_PART = 8 * 1024, SAMPLED_BYTES = 64 * 1024, MIN_PARTS = 2, MAX_PARTS = 64;

void put32_big_endian(std::vector<u8>& out, u32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<u8>(value >> shift));
}

// Halves of a block while two codes fitted to them come out shorter than
// one: where a picture changes, its symbols do. A half's plan, made to weigh
// it, is the one it is written with.
void write_halves(BitWriter& bits, std::span<const Symbol> symbols, std::span<const u8> data, bool last,
                  const BlockPlan& whole) {
    if (symbols.size() >= 2 * LEAST_BLOCK_SYMBOLS) {
        const std::span<const Symbol> left = symbols.first(symbols.size() / 2), right = symbols.subspan(left.size());
        const BlockPlan left_plan(left), right_plan(right);
        if (left_plan.bits() + right_plan.bits() < whole.bits()) {
            write_halves(bits, left, data.first(left_plan.bytes()), false, left_plan);
            write_halves(bits, right, data.subspan(left_plan.bytes()), last, right_plan);
            return;
        }
    }
    whole.write(bits, symbols, data, last);
}

// A first parse of a few stretches across the picture shows what the
// symbols will cost; the real parse weighs its choices by that.
BitCosts sampled_costs(std::span<const u8> data, const PictureShape& shape) {
    const std::size_t parts = std::clamp<std::size_t>(data.size() / SAMPLED_BYTES, MIN_PARTS, MAX_PARTS);
    if (data.size() <= parts * SAMPLE_PART)
        return costs_of(find_matches(data, shape, first_guess_costs(), Effort::pricing));
    std::vector<Symbol> sample;
    for (std::size_t part = 0; part < parts; ++part) {
        const std::vector<Symbol> symbols =
            find_matches(data.subspan(part * (data.size() / parts), SAMPLE_PART), shape, first_guess_costs(),
                         Effort::pricing);
        sample.insert(sample.end(), symbols.begin(), symbols.end());
    }
    return costs_of(sample);
}

}  // namespace

std::vector<u8> zlib_stream(std::span<const u8> data, const PictureShape& shape) {
    const std::vector<Symbol> symbols = find_matches(data, shape, sampled_costs(data, shape), Effort::full);
    std::vector<u8> out = {ZLIB_METHOD, ZLIB_FLAGS};
    out.reserve(data.size() / 4 + 64);
    BitWriter bits(out);
    std::size_t first = 0, byte = 0;
    do {
        const std::size_t end = std::min(symbols.size(), first + BLOCK_SYMBOLS);
        const std::span<const Symbol> block = std::span(symbols).subspan(first, end - first);
        const BlockPlan plan(block);
        write_halves(bits, block, data.subspan(byte, plan.bytes()), end == symbols.size(), plan);
        first = end;
        byte += plan.bytes();
    } while (first < symbols.size());
    bits.align();
    put32_big_endian(out, adler32_of(data));
    return out;
}

}  // namespace render::png
