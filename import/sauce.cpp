#include "import/sauce.h"

#include <algorithm>
#include <cstring>

namespace import {

namespace {

constexpr std::size_t COMMENT_LINE = 64;
constexpr std::size_t COMMENT_MARK = 5;  // "COMNT" before the comment lines

// Fields of the record, from its "SAUCE00" on.
constexpr std::size_t DATA_TYPE_AT = 94;
constexpr std::size_t FILE_TYPE_AT = 95;
constexpr std::size_t TINFO1_AT = 96;
constexpr std::size_t TINFO2_AT = 98;
constexpr std::size_t COMMENTS_AT = 104;
constexpr std::size_t FLAGS_AT = 105;
constexpr std::size_t FONT_NAME_AT = 106;
constexpr std::size_t FONT_NAME_SIZE = 22;

u16 word_at(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

std::string zero_padded_text(const u8* p, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(p), std::find(p, p + size, 0) - p);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

bool Sauce::describes_text() const {
    return data_type == SAUCE_CHARACTER && file_type <= SAUCE_ANSIMATION;
}

bool Sauce::has_text_flags() const { return describes_text() || data_type == SAUCE_BINARY_TEXT; }

u8 Sauce::letter_spacing() const {
    switch ((flags >> 1) & 3) {
    case 1: return 8;
    case 2: return 9;
    default: return 0;
    }
}

SauceSplit split_sauce(std::span<const u8> bytes) {
    if (bytes.size() < SAUCE_SIZE) return {std::nullopt, bytes.size()};
    const std::size_t start = bytes.size() - SAUCE_SIZE;
    const u8* record = bytes.data() + start;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return {std::nullopt, bytes.size()};

    Sauce sauce;
    sauce.data_type = record[DATA_TYPE_AT];
    sauce.file_type = record[FILE_TYPE_AT];
    sauce.tinfo1 = word_at(record + TINFO1_AT);
    sauce.tinfo2 = word_at(record + TINFO2_AT);
    sauce.flags = record[FLAGS_AT];
    sauce.font_name = zero_padded_text(record + FONT_NAME_AT, FONT_NAME_SIZE);

    // A comment count that does not lead to the "COMNT" mark is ignored.
    std::size_t end = start;
    const std::size_t comments = COMMENT_MARK + COMMENT_LINE * record[COMMENTS_AT];
    if (record[COMMENTS_AT] != 0 && comments <= start &&
        std::memcmp(bytes.data() + start - comments, "COMNT", COMMENT_MARK) == 0)
        end = start - comments;
    return {sauce, end};
}

}  // namespace import
