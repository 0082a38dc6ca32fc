#include "writer/played_stream.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "record/extension.h"
#include "writer/bytes.h"
#include "writer/row_blocks.h"

namespace writer {
namespace {

constexpr u8 GOES_ON = 0x20;
constexpr u8 SAME_COLOUR = 0x10;
constexpr u8 COUNT_BITS = 0x0F;
constexpr unsigned KIND_SHIFT = 6;
constexpr std::size_t MOST_WAIT_BYTES = 5;
constexpr u16 LEAST_RATE = 30, MOST_RATE = 11'520;  // 300 and 115,200 baud

[[noreturn]] void refuse(const std::string& message) { throw std::invalid_argument(message); }

void put_count(std::vector<u8>& out, u8 header, unsigned count) {
    if (count <= COUNT_BITS) return out.push_back(static_cast<u8>(header | count));
    out.push_back(header);
    if (count <= 0xFF) return out.push_back(static_cast<u8>(count));
    out.push_back(0);
    append16(out, static_cast<u16>(count));
}

void put_wait(std::vector<u8>& out, u32 wait) {
    do {
        const u8 low = wait & 0x7F;
        wait >>= 7;
        out.push_back(static_cast<u8>(low | (wait ? 0x80 : 0)));
    } while (wait);
}

void check_step(const PlayStep& s, u32 after, u16 columns, u16 rows, std::size_t characters) {
    if (s.arrival < after) refuse(fmt::format("a step at {} comes after one at {}", s.arrival, after));
    if (s.count == 0) refuse("a step of no cells or lines");
    if (s.kind == PlayKind::scroll && s.count > rows)
        refuse(fmt::format("a scroll of {} lines on a display of {} rows", s.count, rows));
    if (s.kind == PlayKind::clear && s.count != 1) refuse("a clear counts 1");
    if (!s.is_run()) return;
    if (s.row >= rows || s.column + s.count > columns)
        refuse(fmt::format("a run of {} cells at row {}, column {} leaves the display of {} x {}", s.count, s.row,
                           s.column, columns, rows));
    if (s.first + std::size_t{s.count} > characters) refuse("a run's characters lie past the stream's");
}

}  // namespace

void check_played_stream(const PlayedStream& stream, u16 columns, u16 rows) {
    if (stream.rate < LEAST_RATE || stream.rate > MOST_RATE)
        refuse(fmt::format("a stream played at {} characters a second; the viewer plays {} to {}", stream.rate,
                           LEAST_RATE, MOST_RATE));
    if (stream.length == 0) refuse("a stream of no characters");
    u32 last = 0;
    for (const PlayStep& s : stream.steps) {
        check_step(s, last, columns, rows, stream.characters.size());
        last = s.last_moment();
    }
    if (last > stream.length) refuse(fmt::format("a step at {} comes after the stream's {} characters", last, stream.length));
}

std::vector<std::vector<u8>> coded_steps(const PlayedStream& stream) {
    std::vector<std::vector<u8>> out;
    out.reserve(stream.steps.size() + 1);
    u32 last = 0;
    unsigned end_row = 0, end_column = 0, colour = stream.blank;
    for (const PlayStep& s : stream.steps) {
        std::vector<u8>& code = out.emplace_back();
        const bool goes_on = s.is_run() && s.row == end_row && s.column == end_column;
        const bool same_colour = s.is_run() && s.attribute == colour;
        put_count(code,
                  static_cast<u8>(static_cast<unsigned>(s.kind) << KIND_SHIFT | (goes_on ? GOES_ON : 0) |
                                  (same_colour ? SAME_COLOUR : 0)),
                  s.count);
        put_wait(code, s.arrival - last);
        last = s.last_moment();
        if (!s.is_run()) continue;
        if (!goes_on) code.insert(code.end(), {s.row, s.column});
        if (!same_colour) code.push_back(s.attribute);
        code.insert(code.end(), stream.characters.begin() + s.first, stream.characters.begin() + s.first + s.count);
        end_row = s.row, end_column = s.column + s.count, colour = s.attribute;
    }
    out.push_back({STREAM_END});
    return out;
}

namespace {

std::vector<u8> stored_block(std::span<const u8> steps) {
    std::vector<u8> block(viewer::BLOCK_STAMP_SIZE, 0);
    append16(block, static_cast<u16>(steps.size()));
    append(block, compress_block(steps));
    if (block.size() % 2) block.push_back(0);
    return block;
}

// The steps [from, to) as one block, or halved until each part fits.
void add_blocks(const std::vector<std::vector<u8>>& steps, std::size_t from, std::size_t to, std::size_t room,
                RowBlocks& out) {
    std::vector<u8> bytes;
    for (std::size_t i = from; i < to; ++i) append(bytes, steps[i]);
    std::vector<u8> block = stored_block(bytes);
    if (block.size() > room) {
        if (to - from == 1) refuse(fmt::format("a step's block of {} bytes does not fit the viewer's {}", block.size(), room));
        const std::size_t middle = from + (to - from) / 2;
        add_blocks(steps, from, middle, room, out);
        return add_blocks(steps, middle, to, room, out);
    }
    out.total += block.size();
    out.largest = std::max(out.largest, block.size());
    out.blocks.push_back(std::move(block));
}

}  // namespace

RowBlocks stream_blocks(const PlayedStream& stream, std::size_t room) {
    const std::vector<std::vector<u8>> steps = coded_steps(stream);
    RowBlocks out;
    std::size_t from = 0, bytes = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (bytes + steps[i].size() > viewer::STREAM_BLOCK_SIZE) {
            add_blocks(steps, from, i, room, out);
            from = i, bytes = 0;
        }
        bytes += steps[i].size();
    }
    add_blocks(steps, from, steps.size(), room, out);
    return out;
}

StepReader::StepReader(u16 columns, u16 rows, PlayedStream& into)
    : columns_(columns), rows_(rows), into_(into), colour_(into.blank) {}

bool StepReader::read_block(std::span<const u8> code) {
    for (std::size_t at = 0; at < code.size();) {
        if (code[at] == STREAM_END) {
            if (at + 1 != code.size()) refuse("bytes follow the stream's end");
            return true;
        }
        at = read_step(code, at);
    }
    return false;
}

std::size_t StepReader::read_step(std::span<const u8> code, std::size_t at) {
    auto next = [&]() -> u8 {
        if (at == code.size()) refuse("a step runs past its block");
        return code[at++];
    };
    const u8 header = next();
    PlayStep s{};
    s.kind = static_cast<PlayKind>(header >> KIND_SHIFT);
    s.count = header & COUNT_BITS;
    if (s.count == 0) s.count = next();
    if (s.count == 0) {
        const u8 low = next();
        s.count = make_word(next(), low);
    }
    if (s.count == 0) refuse("a step of no cells or lines");
    u32 wait = 0;
    for (std::size_t i = 0;; ++i) {
        if (i == MOST_WAIT_BYTES) refuse("a step's wait runs past 5 bytes");
        const u8 b = next();
        wait |= u32{b & 0x7Fu} << (7 * i);
        if ((b & 0x80) == 0) break;
    }
    s.arrival = last_moment_ + wait;
    s.row = end_row_, s.column = end_column_, s.attribute = colour_;
    if (s.is_run()) {
        if ((header & GOES_ON) == 0) s.row = next(), s.column = next();
        if ((header & SAME_COLOUR) == 0) s.attribute = next();
        s.first = static_cast<u32>(into_.characters.size());
        for (u16 i = 0; i < s.count; ++i) into_.characters.push_back(next());
        end_row_ = s.row, end_column_ = static_cast<u8>(s.column + s.count), colour_ = s.attribute;
    } else {
        s.row = s.column = s.attribute = 0;
        if ((header & (GOES_ON | SAME_COLOUR)) != 0) refuse("a scroll or a clear says how a run goes on");
    }
    check_step(s, last_moment_, columns_, rows_, into_.characters.size());
    last_moment_ = s.last_moment();
    into_.steps.push_back(s);
    return at;
}

}  // namespace writer
