#pragma once
// DOS's memory arena: a chain of blocks, each with a header paragraph in
// front of it ('M', or 'Z' for the last; the owner's PSP, 0 when free; the
// size in paragraphs). Allocation takes the first free block that is large
// enough and splits off what is left, as DOS does by default; so every block
// after the first costs one paragraph more than its size.

#include <optional>
#include <vector>

#include "platform/types.h"

namespace sim {

class Memory;

class Arena {
public:
    static constexpr u16 FREE = 0;
    struct Block {
        u16 segment;
        u16 paragraphs;
        u16 owner;
    };

    explicit Arena(Memory& memory) : memory_(memory) {}

    // Starts the chain over with the header at `first_header`.
    void start(u16 first_header);
    // Adds a block at the end of the chain; returns its segment.
    u16 append(u16 owner, u16 paragraphs);

    // Function 48h: the block's segment, or nothing with `largest` set to
    // the largest free block.
    std::optional<u16> allocate(u16 paragraphs, u16 owner, u16& largest);
    enum class Resize { done, no_memory, bad_block };
    // Function 4Ah; on no_memory, `paragraphs` becomes the most the block can have.
    Resize resize(u16 segment, u16& paragraphs);

    // The size of the block at `segment`, 0 when none begins there.
    u16 paragraphs_of(u16 segment) const;
    const std::vector<Block>& blocks() const { return blocks_; }

private:
    u16 end() const;
    void split(std::size_t i, u16 paragraphs);
    void join_free_after(std::size_t i);
    void write_headers() const;

    Memory& memory_;
    u16 first_header_ = 0;
    std::vector<Block> blocks_;
};

}  // namespace sim
