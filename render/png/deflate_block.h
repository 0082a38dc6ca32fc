#pragma once
// One deflate block of symbols, in whichever of its three forms is shortest:
// dynamic Huffman codes, the fixed codes, or the bytes stored.

#include <memory>
#include <span>

#include "render/png/bit_writer.h"
#include "render/png/match_finder.h"

namespace render::png {

// What each symbol would cost in the dynamic codes fitted to `symbols`;
// those they do not use are costed as long codes.
BitCosts costs_of(std::span<const Symbol> symbols);

// A block's codes and its size in its shortest form, worked out once: to
// weigh the block, then to write it.
class BlockPlan {
public:
    explicit BlockPlan(std::span<const Symbol> symbols);
    ~BlockPlan();

    std::size_t bits() const;
    // The bytes that the symbols stand for.
    std::size_t bytes() const;
    // `symbols` stand for `bytes`, the ones the plan was made of.
    void write(BitWriter& out, std::span<const Symbol> symbols, std::span<const u8> bytes, bool last) const;

private:
    struct Plan;
    std::unique_ptr<const Plan> plan_;
};

}  // namespace render::png
