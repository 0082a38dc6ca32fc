#include "writer/screen_file.h"

#include <fmt/format.h>

#include <stdexcept>

#include "record/row_layout.h"
#include "record/run_code.h"
#include "writer/bytes.h"
#include "writer/compressor.h"
#include "writer/viewer_region.h"

namespace writer {
namespace {

constexpr u8 RUN_OF_ONE = viewer::run_code(1);

[[noreturn]] void refuse(const std::string& message) { throw std::invalid_argument(message); }

void check_rows(const StoredScreen& s) {
    if (s.rows == 0 || s.row_bytes == 0) refuse("a screen needs at least one row of at least one byte");
    const std::size_t length = viewer::decoded_row_length(s.screen_type, s.row_bytes);
    const std::size_t expected = s.rows * length;
    if (s.rows_data.size() != expected)
        refuse(fmt::format("screen data is {} bytes; {} rows of {} bytes need {}", s.rows_data.size(), s.rows,
                           length, expected));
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
    const std::size_t data_end = BLOCK_FILE_OFFSET + block.size() + data.bytes.size();
    if (data_end > SEGMENT_END_FILE_OFFSET)
        refuse(fmt::format("screen data would end at byte {}; the viewer reads at most {}", data_end,
                           SEGMENT_END_FILE_OFFSET));

    // The real-mode code follows the data in a segment of its own, so only
    // the data has to lie within the viewer's 64 KB.
    const u16 code = code_paragraph(data_end - SEGMENT_FILE_OFFSET);
    const std::size_t size = SEGMENT_FILE_OFFSET + std::size_t{code} * 16 + viewer_code_size();
    const u16 pages = static_cast<u16>(page_count(size));
    std::vector<u8> file;
    file.reserve(size);
    append(file, mz_header(pages));
    append(file, image_banner());
    append(file, viewer_region(pages, code));
    append(file, screen_header_bytes(screen));
    append(file, block);
    append(file, data.bytes);
    append_viewer_code(file, code);
    return file;
}

}  // namespace writer
