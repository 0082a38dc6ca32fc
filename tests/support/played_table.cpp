// The rows of played files: the stream on every adapter that shows 80 x 25,
// in the load image and read from the file, the reads that fail, and the
// keys that end the playback; the last frame shows at every wait for a key.

#include "support/played_streams.h"
#include "support/scenario_rows.h"

#include <algorithm>
#include <functional>
#include <string>

namespace testing_support {

namespace {

constexpr std::size_t HEADER = 0xB0 + 0x0FC0;
constexpr std::size_t INDEX_OFFSET = HEADER + 0x39;

u32 get32(const std::vector<u8>& f, std::size_t at) {
    return f[at] | u32{f[at + 1]} << 8 | u32{f[at + 2]} << 16 | u32{f[at + 3]} << 24;
}

u32 entry(const std::vector<u8>& f, u16 k) { return get32(f, 0xB0 + get32(f, INDEX_OFFSET) + 4u * k); }

// From the blank screen to the last frame, which every wait for a key shows.
Expectations played(Expectations e, std::size_t key_waits = 1) {
    e.played_cells = e.starts_blank = true;
    e.windows.assign(key_waits, 0);
    return e;
}

// Nothing plays: the last frame shows before the wait's first look at the
// clock.
Expectations not_played(Expectations e) {
    e = played(e);
    e.starts_blank = false;
    return e;
}

sim::MachineConfig on_dos(u8 major, u8 minor) {
    sim::MachineConfig config = pc("vga");
    config.dos.major = major;
    config.dos.minor = minor;
    return config;
}

sim::MachineConfig reads_fail() {
    sim::MachineConfig config = pc("vga");
    config.dos.file_reads_fail = true;
    return config;
}

void put32(std::vector<u8>& f, std::size_t at, u32 value) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<u8>(value >> (8 * i));
}

// Entry 2 of the block index set `length` bytes after entry 1.
std::function<void(std::vector<u8>&)> block_1_length(u32 length) {
    return [length](std::vector<u8>& f) { put32(f, 0xB0 + get32(f, INDEX_OFFSET) + 8, entry(f, 1) + length); };
}

Scenario damaged(Scenario s, std::function<void(std::vector<u8>&)> damage) {
    s.damage = std::move(damage);
    return s;
}

// Header bytes from `at` on replaced.
std::function<void(std::vector<u8>&)> header_bytes(std::size_t at, std::vector<u8> bytes) {
    return [at, bytes](std::vector<u8>& f) {
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(HEADER + at));
    };
}

// Block 1's stored bytes from `at` on (0: the stamp) replaced.
std::function<void(std::vector<u8>&)> block_1_bytes(std::size_t at, std::vector<u8> bytes) {
    return [at, bytes](std::vector<u8>& f) {
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<std::ptrdiff_t>(entry(f, 1) + at));
    };
}

// The run begun `before` the next tick: the playback starts a retrace
// later, in the tick's second half when `before` is a quarter of a tick.
Scenario started_before_tick(Scenario s, sim::Clock::Picoseconds before) {
    s.prepare = [before](sim::Machine& machine) {
        sim::Clock& clock = machine.clock();
        clock.pass(clock.next_interrupt() - clock.now() - before);
    };
    return s;
}

std::vector<Scenario> build_table() {
    const Shown text_80x25 = text_shown(80, 25);
    const writer::StoredScreen typed = played_screen(typed_stream()), streamed = played_screen(long_stream());
    std::vector<Scenario> rows;
    for (const char* preset : {"mda", "hercules", "cga", "ega", "ega-mono", "vga", "vga-mono", "svga", "svga-s3"}) {
        std::string name = std::string("plays_") + preset;
        std::replace(name.begin(), name.end(), '-', '_');
        rows.push_back(row(name.c_str(), pc(preset), typed, "", "x", played(waits(text_80x25))));
    }
    const std::vector<Scenario> others = {
        row("plays_streamed", pc("vga"), streamed, "", "x", played(waits(text_80x25))),
        started_before_tick(row("plays_from_the_second_half_of_its_tick", pc("vga"), typed, "", "x",
                                played(waits(text_80x25))),
                            sim::Clock::TICK / 4),
        row("plays_streamed_dos_3", on_dos(3, 30), streamed, "", "x", played(waits(text_80x25))),
        // What cannot be read shows the last frame at once, and the wait follows.
        row("plays_streamed_dos_2_no_path", on_dos(2, 11), streamed, "", "x", played(waits(text_80x25))),
        row("plays_streamed_reads_fail", reads_fail(), streamed, "", "x", played(waits(text_80x25))),
        damaged(row("plays_stamp_changed", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_bytes(0, {0x00})),
        damaged(row("plays_size_word_zero", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_bytes(4, {0x00, 0x00})),
        damaged(row("plays_size_word_past_the_cache", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_bytes(4, {0x01, 0x40})),
        damaged(row("plays_codes_that_do_not_make_the_size", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_bytes(4, {0x01, 0x00})),
        damaged(row("plays_block_shorter_than_its_head", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_length(4)),
        damaged(row("plays_block_of_odd_length", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_length(7)),
        damaged(row("plays_block_past_the_buffer", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_length(16322)),
        damaged(row("plays_block_ends_before_it_starts", pc("vga"), typed, "", "x", played(waits(text_80x25))),
                block_1_length(static_cast<u32>(-2))),
        damaged(row("plays_cache_over_the_screen", pc("vga"), typed, "", "x", not_played(waits(text_80x25))),
                header_bytes(0x43, {0x00, 0x0F})),
        // Keys while it plays: another key shows the last frame and is not
        // the wait's; Esc and Ctrl-C end the program as in a wait.
        row("plays_key_during_play", pc("vga"), typed, "", "{tick 2}ax", played(waits(text_80x25))),
        row("plays_esc_during_play", pc("vga"), streamed, "", "{tick 5}{esc}", played(waits(text_80x25), 0)),
        row("plays_ctrl_c_during_play", pc("vga"), typed, "", "{tick 2}{ctrl-c}", played(waits(text_80x25, 255), 0)),
        row("plays_key_list_after_play", pc("vga"), typed, "/KYN", "{tick 2}yn", played(waits(text_80x25, 2))),
        row("plays_then_timer", pc("vga"), typed, "/T1", "", played(waits(text_80x25), 0)),
        row("plays_then_leaves_the_last_frame", pc("vga"), typed, "/F", "x", played(stays(text_80x25))),
    };
    rows.insert(rows.end(), others.begin(), others.end());
    return rows;
}

}  // namespace

const std::vector<Scenario>& played_scenarios() {
    static const std::vector<Scenario> table = build_table();
    return table;
}

}  // namespace testing_support
