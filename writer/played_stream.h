#pragma once
// A played stream's steps in the byte code the viewer plays
// (writer/extended_layout.md), cut into blocks at step boundaries, each
// coded with the row blocks' LZ coder and stored behind the file's stamp and
// the size it decodes to; and the code read back into steps.

#include <cstddef>
#include <span>
#include <vector>

#include "writer/row_block_parts.h"
#include "writer/stored_screen.h"

namespace writer {

constexpr u8 STREAM_END = 0xC0;

// Throws std::invalid_argument, with one line, for a stream the viewer
// cannot play on a display of `columns` x `rows`.
void check_played_stream(const PlayedStream& stream, u16 columns, u16 rows);

// Each step's code, the end code last as a step of its own.
std::vector<std::vector<u8>> coded_steps(const PlayedStream& stream);

// Blocks 1 to n, each at most STREAM_BLOCK_SIZE bytes of steps and at most
// `room` bytes as stored; the stamps are not yet set.
RowBlocks stream_blocks(const PlayedStream& stream, std::size_t room);

// Reads the steps back block by block, as the viewer plays them: the place,
// colour and moment of the last step run on from one block to the next.
class StepReader {
public:
    StepReader(u16 columns, u16 rows, PlayedStream& into);
    // Reads one block's steps; whether the end code closed it. Throws
    // std::invalid_argument for a step that runs past the block or the
    // display, or bytes after the end code.
    bool read_block(std::span<const u8> code);

private:
    std::size_t read_step(std::span<const u8> code, std::size_t at);

    u16 columns_, rows_;
    PlayedStream& into_;
    u32 last_moment_ = 0;
    u8 end_row_ = 0, end_column_ = 0;
    u8 colour_;
};

}  // namespace writer
