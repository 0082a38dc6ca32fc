#include "writer/screen_file.h"

#include <fmt/format.h>

#include <stdexcept>

#include "record/row_layout.h"
#include "record/run_code.h"
#include "writer/bytes.h"
#include "writer/compressor.h"
#include "writer/sauce_tail.h"
#include "writer/viewer_region.h"

namespace writer {
namespace {

constexpr u8 RUN_OF_ONE = viewer::run_code(1);

[[noreturn]] void refuse(const std::string& message) { throw std::invalid_argument(message); }

void check_extension(const StoredScreen& s) {
    if (!s.extension) return;
    const Extension& e = *s.extension;
    if (e.piece_rows != 0 && e.piece_rows < s.rows)
        refuse(fmt::format("a piece of {} rows is shorter than its display of {}", e.piece_rows, s.rows));
    if (s.stored_rows() > s.rows && s.screen_type != viewer::SCREEN_TEXT) refuse("only text scrolls");
}

void check_rows(const StoredScreen& s) {
    if (s.rows == 0 || s.row_bytes == 0) refuse("a screen needs at least one row of at least one byte");
    check_extension(s);
    const std::size_t length = viewer::decoded_row_length(s.screen_type, s.row_bytes);
    const std::size_t expected = s.stored_rows() * length;
    if (s.rows_data.size() != expected)
        refuse(fmt::format("screen data is {} bytes; {} rows of {} bytes need {}", s.rows_data.size(),
                           s.stored_rows(), length, expected));
    const std::size_t needed = viewer::work_area_needed(s.screen_type, s.row_bytes, s.rows);
    if (needed > viewer::WORK_AREA_SIZE)
        refuse(fmt::format("screen needs {} bytes of the viewer's {}-byte work area", needed, viewer::WORK_AREA_SIZE));
}

void check_font_set(const std::vector<u8>& set, int number, u8 height) {
    if (set.size() != 256u * height)
        refuse(fmt::format("font set {} is {} bytes; height {} needs {}", number, set.size(), height, 256 * height));
}

void check_block(const FontPaletteBlock& block) {
    // The viewer loads a palette image from the block whatever its length
    // word says: without one, the bytes behind it would become the colours.
    if (!block.palette)
        refuse("a font/palette block without a palette: the viewer would take its colours from the bytes that follow");
    if (!block.fonts) return;
    const FontSets& fonts = *block.fonts;
    if (fonts.height == 0 || fonts.height > viewer::MAX_FONT_HEIGHT)
        refuse(fmt::format("font height {} is outside 1-{}", fonts.height, viewer::MAX_FONT_HEIGHT));
    check_font_set(fonts.set0, 0, fonts.height);
    if (fonts.set1) check_font_set(*fonts.set1, 1, fonts.height);
}

// Without a block the data starts where the block would; data beginning with
// the marker's bytes 00h AAh would be taken for one. A run of one 00h
// decodes the same.
void keep_clear_of_block_marker(CompressedData& data) {
    if (data.bytes.size() < 2 || data.bytes[0] != low_byte(viewer::BLOCK_MARKER) ||
        data.bytes[1] != high_byte(viewer::BLOCK_MARKER))
        return;
    data.bytes.insert(data.bytes.begin(), RUN_OF_ONE);
    --data.literals;
    ++data.runs;
    for (std::size_t row = 1; row < data.row_starts.size(); ++row) ++data.row_starts[row];
}

std::size_t paragraph_end(std::size_t file_offset) {
    return SEGMENT_FILE_OFFSET + (file_offset - SEGMENT_FILE_OFFSET + 15) / 16 * 16;
}

// The data of a plain file lies within the viewer's 64 KB; an extended file,
// read with segment arithmetic, is bounded by what DOS can load beside the
// viewer.
void check_data_end(const StoredScreen& screen, std::size_t data_end) {
    if (!screen.extension && data_end > SEGMENT_END_FILE_OFFSET)
        refuse(fmt::format("screen data would end at byte {}; the viewer reads at most {}", data_end,
                           SEGMENT_END_FILE_OFFSET));
}

void check_file_size(std::size_t size) {
    if (size > MAX_SCREEN_FILE)
        refuse(fmt::format("the screen file would be {} KB; DOS loads a screen file whole, and one of at most {} KB "
                           "leaves room for the viewer in 640 KB",
                           (size + 1023) / 1024, MAX_SCREEN_FILE / 1024));
}

// One 32-bit segment offset for each row's first code.
std::vector<u8> row_index(const CompressedData& data, std::size_t data_offset) {
    std::vector<u8> index;
    for (std::size_t start : data.row_starts) {
        const u32 at = static_cast<u32>(data_offset - SEGMENT_FILE_OFFSET + start);
        for (int shift = 0; shift < 32; shift += 8) index.push_back(static_cast<u8>(at >> shift));
    }
    return index;
}

}  // namespace

std::vector<u8> build_screen_file(const StoredScreen& screen) {
    check_rows(screen);
    std::vector<u8> block;
    if (screen.block) {
        check_block(*screen.block);
        block = font_palette_block(*screen.block);
    }
    CompressedData data = compress_screen_data(screen);
    if (!screen.block) keep_clear_of_block_marker(data);
    const std::size_t data_offset = BLOCK_FILE_OFFSET + block.size();
    const std::size_t data_end = data_offset + data.bytes.size();
    check_data_end(screen, data_end);

    // A piece that scrolls has its row index behind the data.
    std::vector<u8> index;
    std::size_t index_offset = 0;
    if (screen.stored_rows() > screen.rows) {
        index = row_index(data, data_offset);
        index_offset = paragraph_end(data_end);
    }
    const std::size_t parts_end = index.empty() ? data_end : index_offset + index.size();

    // The viewer's code for tall pieces and iCE screens follows in a segment
    // of its own, in those files alone.
    const u16 module = screen.needs_viewer_module() ? module_paragraph(parts_end - SEGMENT_FILE_OFFSET) : 0;
    std::size_t size = module ? SEGMENT_FILE_OFFSET + std::size_t{module} * 16 + viewer_module().size() : parts_end;
    // With 511 bytes in its last page, DOS leaves the last byte of a file of
    // whole pages unloaded: such a file gets one byte more.
    if (size % viewer::MZ_PAGE_SIZE == 0) ++size;
    if (screen.extension) check_file_size(size);
    const u16 pages = static_cast<u16>(page_count(size));
    std::vector<u8> file;
    file.reserve(size);
    append(file, mz_header(pages));
    append(file, image_banner());
    append(file, viewer_region(pages));
    const u32 index_at = static_cast<u32>(index_offset ? index_offset - SEGMENT_FILE_OFFSET : 0);
    append(file, screen_header_bytes(screen, index_at, module));
    append(file, block);
    append(file, data.bytes);
    if (!index.empty()) {
        file.resize(index_offset, 0);
        append(file, index);
    }
    if (module) {
        file.resize(SEGMENT_FILE_OFFSET + std::size_t{module} * 16, 0);
        append(file, viewer_module());
    }
    file.resize(size, 0);
    append_sauce_tail(file, pages, screen.sauce);
    return file;
}

}  // namespace writer
