#include "writer/sauce_tail.h"

#include <algorithm>
#include <cstring>


namespace writer {
namespace {

constexpr u8 DOS_END_OF_FILE = 0x1A;
constexpr std::size_t RECORD_SIZE = 128;
constexpr std::size_t COMMENT_MARK = 5, COMMENT_LINE = 64;
constexpr std::size_t COMMENTS_AT = 104;  // in the record

}  // namespace

void append_sauce_tail(std::vector<u8>& file, std::size_t tail_at, std::span<const u8> sauce) {
    if (sauce.empty()) return;
    file.resize(tail_at, 0);
    file.push_back(DOS_END_OF_FILE);
    file.insert(file.end(), sauce.begin(), sauce.end());
}

// The record last, and before it exactly the comment lines it counts.
std::vector<u8> kept_sauce(std::span<const u8> file, std::size_t tail_at) {
    const std::size_t start = tail_at + 1;
    if (file.size() < start + RECORD_SIZE || file[start - 1] != DOS_END_OF_FILE) return {};
    const std::span<const u8> tail = file.subspan(start);
    const u8* record = tail.data() + tail.size() - RECORD_SIZE;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return {};
    const std::size_t lines = record[COMMENTS_AT];
    const std::size_t comments = lines ? COMMENT_MARK + lines * COMMENT_LINE : 0;
    if (tail.size() != RECORD_SIZE + comments) return {};
    if (comments && std::memcmp(tail.data(), "COMNT", COMMENT_MARK) != 0) return {};
    return {tail.begin(), tail.end()};
}

}  // namespace writer
