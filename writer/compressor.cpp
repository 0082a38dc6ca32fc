#include "writer/compressor.h"

#include <algorithm>
#include <stdexcept>

#include "record/run_code.h"

namespace writer {
namespace {

void emit_run(u8 value, std::size_t count, CompressedData& out) {
    out.bytes.push_back(viewer::run_code(static_cast<u8>(count)));
    out.bytes.push_back(value);
    ++out.runs;
}

// A maximal stretch of one value: full runs of 63, then the remainder. A
// single byte below C0h is cheaper as a literal; C0h and above cannot be one.
void emit_stretch(u8 value, std::size_t count, CompressedData& out) {
    for (; count >= viewer::MAX_RUN; count -= viewer::MAX_RUN) emit_run(value, viewer::MAX_RUN, out);
    if (count == 0) return;
    if (count == 1 && value < RUN_ONLY_VALUES) {
        out.bytes.push_back(value);
        ++out.literals;
        return;
    }
    emit_run(value, count, out);
}

}  // namespace

void compress_part(std::span<const u8> part, CompressedData& out) {
    auto at = part.begin();
    while (at != part.end()) {
        const u8 value = *at;
        const auto stretch_end = std::find_if(at, part.end(), [value](u8 b) { return b != value; });
        emit_stretch(value, static_cast<std::size_t>(stretch_end - at), out);
        at = stretch_end;
    }
}

CompressedData compress_screen_data(std::span<const u8> rows_data, std::size_t part_length) {
    if (part_length == 0 && !rows_data.empty()) throw std::invalid_argument("rows of zero bytes hold no data");
    CompressedData out;
    for (std::size_t start = 0; start < rows_data.size(); start += part_length)
        compress_part(rows_data.subspan(start, std::min(part_length, rows_data.size() - start)), out);
    return out;
}

}  // namespace writer
