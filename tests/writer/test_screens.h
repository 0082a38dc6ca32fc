#pragma once
// Screens for the writer tests: random ones with long runs, text screens
// whose compressed data has a chosen size, and the layout around the data.

#include <algorithm>
#include <random>
#include <vector>

#include "platform/dos86/viewer86.h"
#include "writer/compressor.h"
#include "record/row_layout.h"
#include "writer/layout.h"
#include "writer/screen_file.h"
#include "writer/stored_screen.h"

namespace writer_test {

// Bytes that mix single values with runs of up to 150 of one value, so that
// stretches cross part and row ends. Half the values are C0h and above.
inline std::vector<u8> random_bytes(std::mt19937& rng, std::size_t size) {
    std::vector<u8> bytes;
    std::uniform_int_distribution<int> byte(0, 255), small(0xBE, 0xC2), kind(0, 3), run(2, 150);
    while (bytes.size() < size) {
        const int k = kind(rng);
        const u8 value = static_cast<u8>(k == 0 ? small(rng) : byte(rng));
        const std::size_t count = k == 1 ? static_cast<std::size_t>(run(rng)) : 1;
        bytes.insert(bytes.end(), std::min(count, size - bytes.size()), value);
    }
    return bytes;
}

inline writer::StoredScreen random_screen(std::mt19937& rng, u8 type, u16 row_bytes, u16 rows) {
    writer::StoredScreen s;
    s.screen_type = type;
    s.screen_mode = type == viewer::SCREEN_TEXT ? 3 : type == viewer::SCREEN_CGA ? 6 : 0;
    s.columns = type == viewer::SCREEN_TEXT ? row_bytes : static_cast<u16>(row_bytes * 8);
    s.rows = rows;
    s.row_bytes = row_bytes;
    s.rows_data = random_bytes(rng, rows * viewer::decoded_row_length(type, row_bytes));
    return s;
}

// An 80-byte half of a row that codes to exactly `cost` bytes (4-80):
// literals alternating 'a' and 'b', then a run of `fill`.
inline std::vector<u8> part_with_cost(std::size_t cost, u8 fill = ' ') {
    const std::size_t literals = cost <= 19 ? cost - 4 : cost - 2;
    std::vector<u8> part(80, fill);
    for (std::size_t i = 0; i < literals; ++i) part[i] = i % 2 ? 'b' : 'a';
    return part;
}

// An 80 x 25 text screen whose compressed data is exactly `size` bytes
// (200-4,000). Characters end in blanks and attributes in 07h, so that no
// run goes on from one half of a row into the other.
inline writer::StoredScreen text_screen_compressing_to(std::size_t size) {
    writer::StoredScreen s;
    constexpr std::size_t PARTS = 50;
    std::size_t left = size;
    for (std::size_t i = 0; i < PARTS; ++i) {
        const std::size_t cost = std::min<std::size_t>(80, left - 4 * (PARTS - 1 - i));
        const std::vector<u8> part = part_with_cost(cost, i % 2 ? 0x07 : ' ');
        s.rows_data.insert(s.rows_data.end(), part.begin(), part.end());
        left -= cost;
    }
    return s;
}

// The data runs to the end of the file; a file of whole pages gets one byte
// more, which DOS may leave unloaded.
inline std::size_t layout_size(std::size_t data_end) { return data_end % 512 == 0 ? data_end + 1 : data_end; }

inline u16 word_at(const std::vector<u8>& f, std::size_t offset) {
    return static_cast<u16>(f[offset] | f[offset + 1] << 8);
}

inline void put_word(std::vector<u8>& f, std::size_t offset, u16 value) {
    f[offset] = static_cast<u8>(value);
    f[offset + 1] = static_cast<u8>(value >> 8);
}

// Where the compressed data of a file begins and ends, walked through the
// layout: past the block when its marker is there, then the codes of each row.
struct DataExtent {
    std::size_t begin, end;
};

inline DataExtent data_extent(const std::vector<u8>& f) {
    std::size_t at = writer::BLOCK_FILE_OFFSET;
    if (word_at(f, at) == 0xAA00) {
        const std::size_t palette = word_at(f, at + 2);
        const std::size_t set = word_at(f, at + 4 + palette);
        const u16 pair = word_at(f, at + 6 + palette);
        at += 8 + palette + (pair >> 8 == (pair & 0xFF) ? set : 2 * set);
    }
    const DataExtent extent{at, 0};
    const u8 type = f.at(writer::HEADER_FILE_OFFSET + 0x0A);
    const std::size_t rows = word_at(f, writer::HEADER_FILE_OFFSET + 0x1F);
    const std::size_t row_bytes = word_at(f, writer::HEADER_FILE_OFFSET + 0x29);
    const std::size_t row_length = type == viewer::SCREEN_TEXT ? 2 * row_bytes : row_bytes;
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t out = 0; out < row_length; ++at) {
            const u8 code = f.at(at);
            out += code <= 0xC0 ? 1 : code & 0x3F;
            if (code > 0xC0) ++at;
        }
    }
    return {extent.begin, at};
}

// The size of a made file whose data ends at `data_end`: the layout's size,
// or, in a file with the viewer's module (ADF and ANSI art with iCE colours,
// tall pieces), the module's end on the paragraph that the header names,
// which lies behind the data.
inline std::size_t layout_size_of(const std::vector<u8>& f, std::size_t data_end) {
    const std::size_t header = writer::HEADER_FILE_OFFSET;
    const bool extended = f.at(header + 0x33) == 'V' && f.at(header + 0x34) == 'X';
    const u16 module = extended ? word_at(f, header + 0x3D) : 0;
    if (module == 0) return layout_size(data_end);
    const std::size_t at = writer::SEGMENT_FILE_OFFSET + std::size_t{module} * 16;
    return at >= data_end ? at + viewer86::viewer86_module().size() : 0;
}

// A file as the capture tool writes it: its own viewer below the header (no
// code paragraph word), its ident, then header, the screen's block as it
// stands and the data to the end of the file, the pages counting that length.
inline std::vector<u8> capture_tool_file(const writer::StoredScreen& screen) {
    writer::StoredScreen plain = screen;
    plain.block.reset();
    std::vector<u8> f = writer::build_screen_file(plain);
    f.resize(writer::BLOCK_FILE_OFFSET + writer::compress_screen_data(plain).bytes.size());
    if (screen.block) {
        const std::vector<u8> block = writer::font_palette_block(*screen.block);
        f.insert(f.begin() + writer::BLOCK_FILE_OFFSET, block.begin(), block.end());
    }
    std::fill(f.begin() + writer::SEGMENT_FILE_OFFSET + 0x14C, f.begin() + writer::HEADER_FILE_OFFSET, 0x90);
    std::copy_n("CAPTURE   ", 10, f.begin() + writer::HEADER_FILE_OFFSET);
    const u16 pages = static_cast<u16>(writer::page_count(f.size()));
    put_word(f, 0x04, pages);
    put_word(f, writer::SEGMENT_FILE_OFFSET + 0x03, pages);
    return f;
}

// A file as earlier builds wrote it, with their 386 viewer: its start-up stub
// over the viewer region, whose word at 015Bh names the paragraph of its code,
// here `code_size` bytes on the paragraph after the data.
inline std::vector<u8> file_of_386_viewer(std::vector<u8> f, std::size_t code_size) {
    constexpr u8 STUB[] = {0x8C, 0xD8, 0x8C, 0xCA, 0x8E, 0xD2, 0xBC, 0xC0, 0x0F, 0x8E, 0xDA, 0x8E,
                           0xC2, 0x81, 0xC2, 0x00, 0x00, 0x52, 0x6A, 0x00, 0xCB};
    const std::size_t segment = writer::SEGMENT_FILE_OFFSET;
    std::fill(f.begin() + segment + 0x14C, f.begin() + writer::HEADER_FILE_OFFSET, 0);
    std::copy(std::begin(STUB), std::end(STUB), f.begin() + segment + 0x14C);
    const std::size_t code = (f.size() - segment + 15) / 16 * 16;
    f.resize(segment + code, 0);
    f.resize(f.size() + code_size, 0x90);
    put_word(f, segment + 0x15B, static_cast<u16>(code / 16));
    const u16 pages = static_cast<u16>(writer::page_count(f.size()));
    put_word(f, 0x04, pages);
    put_word(f, segment + 0x03, pages);
    return f;
}

}  // namespace writer_test
