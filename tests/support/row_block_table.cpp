// The rows of tall pieces whose rows after the first screen are in row
// blocks: in the load image or read from the file, and each way a read can
// fail, where the rows in memory still show and no others.

#include "support/scenario_rows.h"
#include "support/stored_screens.h"
#include "writer/row_block_parts.h"
#include "writer/screen_file.h"

#include <algorithm>
#include <functional>

namespace testing_support {

namespace {

// A piece of `piece` rows shown `display` rows at a time, its rows after
// the first screen in row blocks. The patterned cells do not repeat within
// a block: at 80 x 25 only a piece of under 2 screens keeps its blocks in
// memory.
writer::StoredScreen blocks(u16 columns, u16 display, u16 piece, u8 mode = 3) {
    writer::StoredScreen screen = text(columns, piece, mode);
    screen.rows = display;
    screen.extension = writer::Extension{false, piece, true};
    return screen;
}

Expectations scrolled(Expectations e, std::vector<u16> windows) {
    e.windows = std::move(windows);
    return e;
}

sim::MachineConfig on_dos_2() {
    sim::MachineConfig config = pc("vga");
    config.dos.major = 2;
    config.dos.minor = 11;
    return config;
}

sim::MachineConfig file_gone() {
    sim::MachineConfig config = pc("vga");
    config.dos.program_file_found = false;
    return config;
}

sim::MachineConfig reads_fail() {
    sim::MachineConfig config = pc("vga");
    config.dos.file_reads_fail = true;
    return config;
}

// The file at the program's path is another piece of the same size after
// the start: its blocks have another stamp.
sim::MachineConfig file_replaced(writer::StoredScreen other) {
    for (u8& b : other.rows_data) b = static_cast<u8>(b ^ 0x20);
    sim::MachineConfig config = pc("vga");
    config.dos.file_after_start = writer::build_screen_file(other);
    return config;
}

sim::MachineConfig seeks_fail() {
    sim::MachineConfig config = pc("vga");
    config.dos.file_seeks_fail = true;
    return config;
}

// The file shorter than its index says after the start: a short read.
sim::MachineConfig file_cut(const writer::StoredScreen& screen) {
    sim::MachineConfig config = pc("vga");
    config.dos.file_after_start = writer::build_screen_file(screen);
    config.dos.file_after_start.resize(config.dos.file_after_start.size() - 100);
    return config;
}

constexpr std::size_t HEADER = 0xB0 + 0x0FC0;
constexpr std::size_t CACHE_OFFSET = HEADER + 0x43, BUFFER_OFFSET = HEADER + 0x45, INDEX_OFFSET = HEADER + 0x39;
constexpr std::size_t FIRST_SCREEN_OFFSET = HEADER + 0x47;

u32 get32(const std::vector<u8>& f, std::size_t at) {
    return f[at] | u32{f[at + 1]} << 8 | u32{f[at + 2]} << 16 | u32{f[at + 3]} << 24;
}

void put32(std::vector<u8>& f, std::size_t at, u32 value) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<u8>(value >> (8 * i));
}

void put16(std::vector<u8>& f, std::size_t at, u16 value) {
    f[at] = low_byte(value);
    f[at + 1] = high_byte(value);
}

std::size_t entry_at(const std::vector<u8>& f, u16 k) { return 0xB0 + get32(f, INDEX_OFFSET) + 4u * k; }
u32 entry(const std::vector<u8>& f, u16 k) { return get32(f, entry_at(f, k)); }

// Block 1 of a file whose blocks are in memory holds these codes behind its
// stamp, to an even length.
std::function<void(std::vector<u8>&)> block_1_codes(std::vector<u8> codes) {
    return [codes](std::vector<u8>& f) {
        const std::size_t at = entry(f, 1) + 4;
        const std::size_t end = at + codes.size() + codes.size() % 2;
        if (f.size() < end) f.resize(end, 0);
        std::copy(codes.begin(), codes.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
        put32(f, entry_at(f, 2), static_cast<u32>(end));
    };
}

// The block index's entry k set to `value`.
std::function<void(std::vector<u8>&)> entry_set(u16 k, u32 value) {
    return [k, value](std::vector<u8>& f) { put32(f, entry_at(f, k), value); };
}

// Entry 2 set `length` bytes after entry 1.
std::function<void(std::vector<u8>&)> block_1_length(u32 length) {
    return [length](std::vector<u8>& f) { put32(f, entry_at(f, 2), entry(f, 1) + length); };
}

Scenario damaged(Scenario s, std::function<void(std::vector<u8>&)> damage) {
    s.damage = std::move(damage);
    return s;
}

// Cells that repeat along a row and down the piece: the blocks' codes have
// matches of every kind, and the file keeps its blocks in memory.
writer::StoredScreen repeating(u16 piece, u8 mode = 3) {
    writer::StoredScreen screen = blocks(80, 25, piece, mode);
    for (std::size_t row = 0; row < piece; ++row)
        for (std::size_t column = 0; column < 80; ++column) {
            screen.rows_data[row * 160 + column] = static_cast<u8>('a' + (column + row / 3) % 5);
            screen.rows_data[row * 160 + 80 + column] = static_cast<u8>(1 + (row * row + column / 16) % 7);
        }
    return screen;
}

// Codes of block 1 of a piece of 27 rows (its 2 rows, 320 bytes): a token
// with at least 7 literals, its first `count` bytes as those, then `tail`.
std::vector<u8> literal_codes(const writer::StoredScreen& screen, u16 count = 320, u8 token = 0x70,
                              std::vector<u8> tail = {}) {
    const u16 extra = static_cast<u16>(count - 7);
    std::vector<u8> codes = {token, 0xFF, low_byte(extra), high_byte(extra)};
    const std::vector<u8> cells = writer::cell_pairs(screen, 25, 27);
    codes.insert(codes.end(), cells.begin(), cells.begin() + count);
    codes.insert(codes.end(), tail.begin(), tail.end());
    return codes;
}

// Block 1 with the codes, its length short of them by `cut` bytes.
std::function<void(std::vector<u8>&)> block_1_cut(std::vector<u8> codes, u32 cut) {
    auto write = block_1_codes(codes);
    return [write, cut](std::vector<u8>& f) {
        write(f);
        put32(f, entry_at(f, 2), entry(f, 2) - cut);
    };
}

std::vector<Scenario> build_table() {
    const Shown text_80x25 = text_shown(80, 25);
    const writer::StoredScreen streamed = blocks(80, 25, 300);
    const writer::StoredScreen short_piece = blocks(80, 25, 27), in_memory = repeating(60);
    const Expectations stays = scrolled(waits(text_80x25), {0, 0});
    auto decoder_row = [&](const char* name, std::vector<u8> codes) {
        return damaged(row(name, pc("vga"), short_piece, "", "{down}x", stays), block_1_codes(std::move(codes)));
    };
    auto fetch_row = [&](const char* name, std::function<void(std::vector<u8>&)> damage) {
        return damaged(row(name, pc("vga"), in_memory, "", "{pgdn}x", stays), std::move(damage));
    };
    return {
        // Every key, with the blocks in memory and read from the file.
        row("blocks_vga_in_memory", pc("vga"), in_memory, "", "{down}{pgdn}{end}{up}{home}x",
            scrolled(waits(text_80x25), {0, 1, 26, 35, 34, 0})),
        row("blocks_vga_streamed", pc("vga"), streamed, "", "{down}{pgdn}{end}{down}{up}{pgup}{home}{up}x",
            scrolled(waits(text_80x25), {0, 1, 26, 275, 275, 274, 249, 0, 0})),
        row("blocks_vga_80x43_streamed", pc("vga"), blocks(80, 43, 200), "", "{pgdn}{down}{end}{pgup}x",
            scrolled(waits(text_shown(80, 43)), {0, 43, 44, 157, 114})),
        row("blocks_svga_132x43_streamed", pc("svga"), vesa(blocks(132, 43, 200, 0x54), 0x10A), "", "{end}{up}x",
            scrolled(waits(text_shown(132, 43)), {0, 157, 156})),
        row("blocks_mda_in_memory", pc("mda"), repeating(100, 7), "", "{end}{up}{home}x",
            scrolled(waits(text_80x25), {0, 75, 74, 0})),
        row("blocks_cga_40_columns", pc("cga"), blocks(40, 25, 90, 1), "", "{pgdn}{down}x",
            scrolled(waits(text_shown(40, 25)), {0, 25, 26})),
        row("blocks_vga_streamed_key_list", pc("vga"), streamed, "/K\\D", "{pgdn}{down}",
            scrolled(waits(text_80x25, 1), {0, 25})),
        row("blocks_vga_streamed_ctrl_c", pc("vga"), streamed, "", "{end}{ctrl-c}",
            scrolled(waits(text_80x25, 255), {0, 275})),
        // Blocks in memory need no DOS; streamed ones that do not come leave
        // the window where it is.
        row("blocks_in_memory_dos_2", on_dos_2(), in_memory, "", "{end}x",
            scrolled(waits(text_80x25), {0, 35})),
        row("blocks_streamed_dos_2_no_path", on_dos_2(), streamed, "", "{down}{pgdn}{end}x",
            scrolled(waits(text_80x25), {0, 0, 0, 0})),
        row("blocks_streamed_file_gone", file_gone(), streamed, "", "{pgdn}{end}x",
            scrolled(waits(text_80x25), {0, 0, 0})),
        row("blocks_streamed_reads_fail", reads_fail(), streamed, "", "{down}{end}{home}x",
            scrolled(waits(text_80x25), {0, 0, 0, 0})),
        row("blocks_streamed_file_replaced", file_replaced(streamed), streamed, "", "{pgdn}{end}x",
            scrolled(waits(text_80x25), {0, 0, 0})),
        row("blocks_streamed_file_cut", file_cut(streamed), streamed, "", "{pgdn}{end}{up}{home}x",
            scrolled(waits(text_80x25), {0, 25, 25, 24, 0})),
        row("blocks_streamed_seeks_fail", seeks_fail(), streamed, "", "{pgdn}x", stays),
        row("blocks_vga_matches", pc("vga"), repeating(120), "", "{down}{pgdn}{end}{pgup}{up}x",
            scrolled(waits(text_80x25), {0, 1, 26, 95, 70, 69})),
        // Codes of our own making in block 1: the decoder takes what makes
        // the block, and nothing that reaches outside it.
        damaged(row("blocks_literal_codes", pc("vga"), short_piece, "", "{down}x", scrolled(waits(text_80x25), {0, 1})),
                block_1_codes(literal_codes(short_piece))),
        // Codes that end where the buffer's zeros would complete the block
        // with other rows.
        damaged(row("blocks_codes_literals_cut", pc("vga"), short_piece, "", "{down}x", stays),
                block_1_cut(literal_codes(short_piece), 2)),
        decoder_row("blocks_codes_near_offset_cut", literal_codes(short_piece, 304, 0xFD)),
        decoder_row("blocks_codes_match_length_cut", literal_codes(short_piece, 302, 0x7F, {0x02, 0x00})),
        decoder_row("blocks_codes_far_offset_high_byte_cut", literal_codes(short_piece, 303, 0x7E, {0x02})),
        decoder_row("blocks_codes_none", {}),
        decoder_row("blocks_codes_literal_length_missing", {0x70}),
        decoder_row("blocks_codes_literal_word_missing", {0x70, 0xFF, 0x01}),
        decoder_row("blocks_codes_literals_past_block", {0x70, 0xFF, 0x00, 0x10}),
        decoder_row("blocks_codes_literals_past_codes", {0x60, 'a', 'b'}),
        decoder_row("blocks_codes_offset_missing", {0x10, 'a'}),
        decoder_row("blocks_codes_far_offset_cut", {0x10, 'a', 0x01}),
        decoder_row("blocks_codes_offset_zero", {0x10, 'a', 0x00, 0x00}),
        decoder_row("blocks_codes_offset_before_block", {0x90, 'a', 0x00}),
        decoder_row("blocks_codes_match_length_missing", {0xAF, 'a', 'b', 0x00}),
        decoder_row("blocks_codes_match_word_missing", {0xAF, 'a', 'b', 0x00, 0xFF, 0x01}),
        decoder_row("blocks_codes_match_past_block", {0xAF, 'a', 'b', 0x00, 0xFF, 0x00, 0x10}),
        decoder_row("blocks_codes_match_length_past_64k", {0xAF, 'a', 'b', 0x00, 0xFF, 0xF0, 0xFF}),
        // A block that fails after it wrote into the cache: the block that
        // was there is decoded again.
        damaged(row("blocks_failed_block_empties_the_cache", pc("vga"), repeating(75), "", "{pgdn}{pgdn}{up}x",
                    scrolled(waits(text_80x25), {0, 25, 25, 24})),
                [](std::vector<u8>& f) {
                    const std::vector<u8> codes = {0x60, 1, 2, 3, 4, 5, 6, 0x00, 0x00};
                    std::copy(codes.begin(), codes.end(), f.begin() + entry(f, 2) + 4);
                }),
        // Header fields and index entries that the viewer does not follow.
        fetch_row("blocks_cache_over_the_screen", [](std::vector<u8>& f) { put16(f, CACHE_OFFSET, 25 * 160); }),
        fetch_row("blocks_cache_into_the_buffer",
                  [](std::vector<u8>& f) { put16(f, BUFFER_OFFSET, static_cast<u16>(26 * 160 + 100)); }),
        fetch_row("blocks_buffer_past_the_work_area", [](std::vector<u8>& f) { put16(f, BUFFER_OFFSET, 36866); }),
        fetch_row("blocks_index_past_the_image",
                  [](std::vector<u8>& f) { put32(f, INDEX_OFFSET, static_cast<u32>(f[4] + 256u * f[5]) * 512 - 0xB0 - 6); }),
        fetch_row("blocks_block_ends_before_it_starts", block_1_length(static_cast<u32>(-2))),
        fetch_row("blocks_block_shorter_than_its_stamp", block_1_length(2)),
        fetch_row("blocks_block_of_odd_length", block_1_length(5)),
        fetch_row("blocks_block_past_the_buffer", block_1_length(30000)),
        fetch_row("blocks_block_past_the_image", block_1_length(20000)),
        fetch_row("blocks_block_below_the_segment", [](std::vector<u8>& f) {
            put32(f, entry_at(f, 1), 0x10);
            put32(f, entry_at(f, 2), 0x20);
        }),
        fetch_row("blocks_stamp_changed", [](std::vector<u8>& f) { f[entry(f, 1)] ^= 1; }),
        // A window inside the first screen from a window that is not the
        // first one decodes the first screen's rows, which the index finds.
        damaged(row("blocks_first_screen_below_the_segment", pc("vga"), in_memory, "", "{pgdn}{up}x",
                    scrolled(waits(text_80x25), {0, 25, 25})),
                entry_set(0, 0x10)),
        // The first screen kept from the start, or from the first window
        // after its rows were decoded: a window inside it is a move, its
        // index entry no longer read.
        damaged(row("blocks_first_screen_kept", pc("vga"), in_memory, "", "{down}{pgdn}{home}{down}x",
                    scrolled(waits(text_80x25), {0, 1, 26, 0, 1})),
                entry_set(0, 0x10)),
        row("blocks_first_screen_kept_after_decoding", pc("vga"), in_memory, "", "{pgdn}{up}{home}{down}{up}x",
            scrolled(waits(text_80x25), {0, 25, 24, 0, 1, 0})),
        row("blocks_short_piece_end_from_the_first_screen", pc("vga"), short_piece, "", "{end}{home}{end}x",
            scrolled(waits(text_80x25), {0, 2, 0, 2})),
        row("blocks_streamed_end_from_the_first_screen", pc("vga"), streamed, "", "{end}{home}{pgdn}{up}x",
            scrolled(waits(text_80x25), {0, 275, 0, 25, 24})),
        // No place for it: the first screen's rows are decoded for every
        // window inside it.
        damaged(row("blocks_first_screen_not_kept", pc("vga"), in_memory, "", "{down}{home}{down}x",
                    scrolled(waits(text_80x25), {0, 1, 0, 1})),
                [](std::vector<u8>& f) { put16(f, FIRST_SCREEN_OFFSET, 0); }),
        fetch_row("blocks_first_screen_over_the_cache",
                  [](std::vector<u8>& f) { put16(f, FIRST_SCREEN_OFFSET, static_cast<u16>(26 * 160 + 100)); }),
        fetch_row("blocks_buffer_over_the_first_screen",
                  [](std::vector<u8>& f) { put16(f, BUFFER_OFFSET, static_cast<u16>(26 * 160 + 4000 + 100)); }),
    };
}

}  // namespace

const std::vector<Scenario>& row_block_scenarios() {
    static const std::vector<Scenario> table = build_table();
    return table;
}

}  // namespace testing_support
