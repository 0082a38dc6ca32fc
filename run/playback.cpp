#include "run/playback.h"

#include "adapter/primitives.h"
#include "exit/exit.h"
#include "record/extension.h"
#include "record/viewer_state.h"
#include "run/play_clock.h"
#include "run/waiting.h"
#include "screen/decoder.h"
#include "screen/stream_blocks.h"

namespace viewer {

namespace {

constexpr u8 KIND_SHIFT = 6;
constexpr u8 PACED_CELLS = 0, CELLS = 1, SCROLL = 2;
constexpr u8 GOES_ON = 0x20, SAME_COLOUR = 0x10, COUNT_BITS = 0x0F;
constexpr u8 STREAM_END = 0xC0;
constexpr u8 MOST_WAIT_BYTES = 5;

// Where the playback is in the stream: the block in the cache, the step
// being shown, and what runs on from step to step.
struct Stream {
    u16 block = 0;
    u16 at = 0, end = 0;  // the cache's unread steps
    bool ended = false;
    bool failed = false;
    u32 last_moment = 0;
    u8 end_row = 0, end_column = 0, colour = 0;
    // The step being shown.
    u8 kind = 0;
    u16 count = 0, shown = 0;
    u32 moment = 0;
    u8 row = 0, column = 0;
    u16 cells = 0;  // cache offset of a run's characters
};

// The next byte of the block's steps; a step that runs past them fails.
u8 next_byte(Stream& s) {
    if (s.at == s.end) {
        s.failed = true;
        return 0;
    }
    return platform::peek8(state().work_seg, s.at++);
}

bool next_block(Stream& s) {
    u16 size = fetch_stream_block(++s.block);
    if (size == 0) return false;
    s.at = header().cache_offset;
    s.end = static_cast<u16>(s.at + size);
    return true;
}

u16 read_count(Stream& s, u8 code) {
    u16 count = code & COUNT_BITS;
    if (count == 0) count = next_byte(s);
    if (count == 0) {
        count = next_byte(s);
        count = static_cast<u16>(count | next_byte(s) << 8);
    }
    return count;
}

u32 read_wait(Stream& s) {
    u32 wait = 0;
    for (u8 i = 0; i < MOST_WAIT_BYTES; ++i) {
        u8 b = next_byte(s);
        wait |= u32(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) return wait;
    }
    s.failed = true;
    return 0;
}

// A run's place and colour, its characters left in the cache.
void read_run(Stream& s, u8 code) {
    if ((code & GOES_ON) == 0) {
        s.end_row = next_byte(s);
        s.end_column = next_byte(s);
    }
    if ((code & SAME_COLOUR) == 0) s.colour = next_byte(s);
    s.row = s.end_row;
    s.column = s.end_column;
    if (s.failed || s.row >= header().rows || u32(s.column) + s.count > header().columns ||
        s.count > u16(s.end - s.at)) {
        s.failed = true;
        return;
    }
    s.cells = s.at;
    s.at = static_cast<u16>(s.at + s.count);
    s.end_column = static_cast<u8>(s.column + s.count);
}

// Reads the next step, from the next block when this one's are done.
void read_step(Stream& s) {
    if (s.at == s.end && !next_block(s)) {
        s.failed = true;
        return;
    }
    u8 code = next_byte(s);
    if (code == STREAM_END) {
        s.ended = true;
        s.failed = s.at != s.end;
        return;
    }
    s.kind = static_cast<u8>(code >> KIND_SHIFT);
    s.count = read_count(s, code);
    s.moment = s.last_moment + read_wait(s);
    s.shown = 0;
    if (s.failed || s.count == 0) {
        s.failed = true;
        return;
    }
    if (s.kind <= CELLS) read_run(s, code);
    else if ((code & (GOES_ON | SAME_COLOUR)) != 0 || (s.kind == SCROLL ? s.count > header().rows : s.count != 1))
        s.failed = true;
    s.last_moment = s.kind == PACED_CELLS ? s.moment + s.count - 1 : s.moment;
}

// The moment of the stream's next change.
u32 next_moment(const Stream& s) { return s.kind == PACED_CELLS ? s.moment + s.shown : s.moment; }

void put_cell(const Stream& s, u16 i) {
    u16 cell = static_cast<u16>((s.row * header().row_bytes + s.column + i) * 2);
    u8 character = platform::peek8(state().work_seg, static_cast<u16>(s.cells + i));
    platform::poke16(state().video_seg, cell, make_word(s.colour, character));
}

void scroll_up(u16 lines) {
    u16 video = state().video_seg;
    u16 row_words = header().row_bytes;
    u16 kept = static_cast<u16>(header().rows - lines);
    platform::move_words(video, 0, video, static_cast<u16>(lines * row_words * 2), static_cast<u16>(kept * row_words));
    platform::fill_words(video, static_cast<u16>(kept * row_words * 2), blank_cell(),
                         static_cast<u16>(lines * row_words));
}

// Shows the next change, a cell of a paced run or a whole step; then reads
// the next step when this one is done.
void show_change(Stream& s) {
    if (s.kind == PACED_CELLS) {
        put_cell(s, s.shown++);
        if (s.shown < s.count) return;
    } else if (s.kind == CELLS) {
        for (u16 i = 0; i < s.count; ++i) put_cell(s, i);
    } else if (s.kind == SCROLL) {
        scroll_up(s.count);
    } else {
        platform::fill_words(state().video_seg, 0, blank_cell(), static_cast<u16>(header().rows * header().row_bytes));
    }
    read_step(s);
}

// How the playback goes on: on; played to its end; ended early with the
// last frame shown at once; or the program ends.
enum class Outcome : unsigned char { going, played, skipped, left };

// Polls a key between changes: Esc and Ctrl-C end the program, another key
// the playback.
Outcome poll_during_play() {
    u8 key = poll_key();
    if (key == ESC) return Outcome::left;
    if (key == CTRL_C) {
        state().exit_code = EXIT_ERROR;
        return Outcome::left;
    }
    return key == 0 ? Outcome::going : Outcome::skipped;
}

Outcome play(Stream& s, PlayClock& clock) {
    for (;;) {
        clock.read();
        while (!s.ended && !s.failed && clock.has_come(next_moment(s))) show_change(s);
        if (s.failed) return Outcome::skipped;
        u32 next = s.ended ? header().play_length : next_moment(s);
        if (s.ended && clock.has_come(next)) return Outcome::played;
        Outcome key = poll_during_play();
        if (key != Outcome::going) return key;
        if (clock.comes_after_this_tick(next)) clock.wait_tick();
        else wait_retrace();
    }
}

}  // namespace

bool play_stream() {
    Stream s;
    s.colour = header().play_blank;
    Outcome outcome = Outcome::skipped;
    if (work_area_holds_stream()) {
        PlayClock clock;
        read_step(s);
        outcome = play(s, clock);
    }
    if (outcome == Outcome::skipped) show_work_rows();
    return outcome != Outcome::left;
}

}  // namespace viewer
