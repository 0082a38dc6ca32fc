// The reader behind `vitrine info`: any bytes as a screen file.

#include "targets.h"
#include "record/row_layout.h"
#include "writer/layout.h"
#include "reader/screen_file_reader.h"

namespace fuzz {

bool screen_file_reader(Input input) {
    reader::ScreenFileInfo info;
    try {
        info = reader::read_screen_file(input);
    } catch (const reader::ScreenFileError& error) {
        require_one_line(error);
        return false;
    }
    // What it read lies inside the file and the viewer's segment.
    const std::size_t data_end = info.data_offset + info.compressed_size;
    require(info.file_size == input.size(), "file size differs from the input's");
    require(data_end <= input.size(), "compressed data read past the end of the file");
    // Only an extended file is read with segment arithmetic.
    require(info.extension || data_end <= writer::SEGMENT_END_FILE_OFFSET,
            "compressed data read past the viewer's segment");
    const std::size_t row_length = viewer::decoded_row_length(info.screen_type, info.row_bytes);
    require(info.rows_data.size() == std::size_t{info.stored_rows()} * row_length, "decoded rows of the wrong length");
    require(info.stored_rows() >= info.rows, "a piece shorter than its display");
    return true;
}

}  // namespace fuzz
