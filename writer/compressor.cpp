#include "writer/compressor.h"

#include <algorithm>
#include <stdexcept>

#include "record/row_layout.h"
#include "record/run_code.h"

namespace writer {
namespace {

void emit_run(u8 value, std::size_t count, CompressedData& out) {
    out.bytes.push_back(viewer::run_code(static_cast<u8>(count)));
    out.bytes.push_back(value);
    ++out.runs;
}

// A maximal stretch of one value: full runs of 63, then the remainder. A
// single byte that is no run code is cheaper as a literal.
void emit_stretch(u8 value, std::size_t count, CompressedData& out) {
    for (; count >= viewer::MAX_RUN; count -= viewer::MAX_RUN) emit_run(value, viewer::MAX_RUN, out);
    if (count == 0) return;
    if (count == 1 && !viewer::is_run_code(value)) {
        out.bytes.push_back(value);
        ++out.literals;
        return;
    }
    emit_run(value, count, out);
}

}  // namespace

void compress_row(std::span<const u8> row, CompressedData& out) {
    auto at = row.begin();
    while (at != row.end()) {
        const u8 value = *at;
        const auto stretch_end = std::find_if(at, row.end(), [value](u8 b) { return b != value; });
        emit_stretch(value, static_cast<std::size_t>(stretch_end - at), out);
        at = stretch_end;
    }
}

CompressedData compress_screen_data(const StoredScreen& screen) {
    const std::span<const u8> rows_data = screen.rows_data;
    const std::size_t row_length = viewer::decoded_row_length(screen.screen_type, screen.row_bytes);
    if (row_length == 0 && !rows_data.empty()) throw std::invalid_argument("rows of zero bytes hold no data");
    CompressedData out;
    for (std::size_t start = 0; start < rows_data.size(); start += row_length) {
        out.row_starts.push_back(out.bytes.size());
        compress_row(rows_data.subspan(start, std::min(row_length, rows_data.size() - start)), out);
    }
    return out;
}

}  // namespace writer
