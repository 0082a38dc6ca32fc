#pragma once
// Played screens of our own making: streams of steps and the last frame
// they leave, which the file stores as its screen.

#include <cstddef>
#include <vector>

#include "writer/stored_screen.h"

namespace testing_support {

// The bytes of an 80 x 25 screen's cells, character and attribute each.
constexpr std::size_t SCREEN_BYTES = 2 * 80 * 25;

// The stream played at another pace, in characters a second.
inline writer::PlayedStream at_rate(writer::PlayedStream stream, u16 rate) {
    stream.rate = rate;
    return stream;
}

// Character/attribute pairs, row by row, once every step of the stream up
// to `characters` has shown (all of them by default).
std::vector<u8> played_cells(const writer::PlayedStream& stream, u16 columns, u16 rows,
                             u32 characters = 0xFFFFFFFF);

// An 80 x 25 screen that plays `stream`, its last frame stored.
writer::StoredScreen played_screen(writer::PlayedStream stream);

// A file of one block in memory with block 1's steps replaced by these,
// coded and stamped as the writer does: steps the writer would not write.
std::vector<u8> with_block_steps(std::vector<u8> file, const std::vector<u8>& steps);

// Typing, a run at once, a colour change, a scroll, a clear and typing
// after it: 400 characters at 1,440 a second, loaded with the viewer.
writer::PlayedStream typed_stream();
// Runs of characters that do not repeat, at 11,520 a second: the file
// streams its blocks.
writer::PlayedStream long_stream();

}  // namespace testing_support
