/*
 * Keeps a DOS memory chain twice: as a vector of blocks in address order, and as the header
 * paragraphs a program would find in simulated memory. The vector is what the code works from;
 * allocate, resize and append change it and then write the headers out again from it. The chain
 * has no gaps: each block's header sits in the paragraph where the block before it ends, which
 * split and join_free_after preserve.
 */
#include "sim/arena.h"

#include <algorithm>

#include "sim/memory.h"

namespace sim {

namespace {

constexpr u8 HEADER_MIDDLE = 'M', HEADER_LAST = 'Z';
constexpr u16 HEADER_OWNER = 1, HEADER_SIZE = 3;

}  // namespace

void Arena::start(u16 first_header) {
    first_header_ = first_header;
    blocks_.clear();
}

// The segment just past the last block, where the next header goes; in an empty chain that is the
// first header's place.
u16 Arena::end() const {
    if (blocks_.empty()) return first_header_;
    return static_cast<u16>(blocks_.back().segment + blocks_.back().paragraphs);
}

u16 Arena::append(u16 owner, u16 paragraphs) {
    const u16 segment = static_cast<u16>(end() + 1);
    blocks_.push_back({segment, paragraphs, owner});
    write_headers();
    return segment;
}

std::optional<u16> Arena::allocate(u16 paragraphs, u16 owner, u16& largest) {
    largest = 0;
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        Block& block = blocks_[i];
        if (block.owner != FREE) continue;
        if (block.paragraphs < paragraphs) {
            // Blocks too small still count here, so that a failed call can report the best size on
            // offer.
            largest = std::max(largest, block.paragraphs);
            continue;
        }
        // An exact fit must not be split: the rest would need a header paragraph that is not
        // there, and its size would wrap below zero.
        if (block.paragraphs > paragraphs) split(i, paragraphs);
        blocks_[i].owner = owner;
        write_headers();
        return blocks_[i].segment;
    }
    return std::nullopt;
}

// A block may grow into the free block that follows it, less the header
// between them, which it takes in.
Arena::Resize Arena::resize(u16 segment, u16& paragraphs) {
    auto found = std::find_if(blocks_.begin(), blocks_.end(),
                              [segment](const Block& b) { return b.segment == segment && b.owner != FREE; });
    if (found == blocks_.end()) return Resize::bad_block;
    const std::size_t i = static_cast<std::size_t>(found - blocks_.begin());
    const bool free_after = i + 1 < blocks_.size() && blocks_[i + 1].owner == FREE;
    // Computed in 32 bits, as the sum could pass 65,535. A block of 5 before a free one of 4 can
    // have 5 + 4 + 1 = 10.
    const u32 most = u32(blocks_[i].paragraphs) + (free_after ? blocks_[i + 1].paragraphs + 1u : 0u);
    if (paragraphs > most) {
        paragraphs = static_cast<u16>(most);
        return Resize::no_memory;
    }
    // Growing takes in the whole free neighbour first and then gives back the surplus: for 8 out
    // of those 10, the split leaves a free block of 10 - 8 - 1 = 1.
    if (paragraphs > blocks_[i].paragraphs) join_free_after(i);
    if (paragraphs < blocks_[i].paragraphs) split(i, paragraphs);
    write_headers();
    return Resize::done;
}

u16 Arena::paragraphs_of(u16 segment) const {
    for (const Block& block : blocks_)
        if (block.segment == segment) return block.paragraphs;
    return 0;
}

// What is left after the first `paragraphs` becomes a free block behind a
// header of its own, joined with a free block after it.
void Arena::split(std::size_t i, u16 paragraphs) {
    const Block rest{static_cast<u16>(blocks_[i].segment + paragraphs + 1),
                     static_cast<u16>(blocks_[i].paragraphs - paragraphs - 1), FREE};
    blocks_[i].paragraphs = paragraphs;
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest);
    join_free_after(i + 1);
}

void Arena::join_free_after(std::size_t i) {
    while (i + 1 < blocks_.size() && blocks_[i + 1].owner == FREE) {
        // The swallowed block's header paragraph becomes usable memory, hence the 1.
        blocks_[i].paragraphs = static_cast<u16>(blocks_[i].paragraphs + blocks_[i + 1].paragraphs + 1);
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

// Rewrites every header, since a split, join or append can change which block is the last one and
// carries the 'Z'.
void Arena::write_headers() const {
    for (std::size_t i = 0; i < blocks_.size(); ++i) {
        const u32 header = linear_address(static_cast<u16>(blocks_[i].segment - 1), 0);
        memory_.set(header, i + 1 == blocks_.size() ? HEADER_LAST : HEADER_MIDDLE);
        memory_.set16(header + HEADER_OWNER, blocks_[i].owner);
        memory_.set16(header + HEADER_SIZE, blocks_[i].paragraphs);
    }
}

}  // namespace sim
