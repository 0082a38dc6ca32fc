#include "import/sauce.h"

#include <algorithm>
#include <cstring>

namespace import {

namespace {

constexpr std::size_t COMMENT_LINE = 64;
constexpr std::size_t COMMENT_MARK = 5;  // "COMNT" before the comment lines

// Fields of the record, from its "SAUCE00" on.
constexpr std::size_t TITLE_AT = 7, TITLE_SIZE = 35;
constexpr std::size_t AUTHOR_AT = 42, AUTHOR_SIZE = 20;
constexpr std::size_t GROUP_AT = 62, GROUP_SIZE = 20;
constexpr std::size_t DATE_AT = 82, DATE_SIZE = 8;
constexpr std::size_t FILE_SIZE_AT = 90;
constexpr std::size_t DATA_TYPE_AT = 94;
constexpr std::size_t FILE_TYPE_AT = 95;
constexpr std::size_t TINFO1_AT = 96;
constexpr std::size_t TINFO2_AT = 98;
constexpr std::size_t TINFO3_AT = 100;
constexpr std::size_t TINFO4_AT = 102;
constexpr std::size_t COMMENTS_AT = 104;
constexpr std::size_t FLAGS_AT = 105;
constexpr std::size_t FONT_NAME_AT = 106;
constexpr std::size_t FONT_NAME_SIZE = 22;

u16 word_at(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }
u32 dword_at(const u8* p) { return word_at(p) | u32{word_at(p + 2)} << 16; }

void put_dword(u8* p, u32 value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<u8>(value >> (8 * i));
}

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

bool Sauce::legacy_aspect() const { return ((flags >> 3) & 3) == 1; }

SauceSplit split_sauce(std::span<const u8> bytes) {
    if (bytes.size() < SAUCE_SIZE) return {std::nullopt, bytes.size()};
    const std::size_t start = bytes.size() - SAUCE_SIZE;
    const u8* record = bytes.data() + start;
    if (std::memcmp(record, "SAUCE00", 7) != 0) return {std::nullopt, bytes.size()};

    Sauce sauce;
    sauce.title = zero_padded_text(record + TITLE_AT, TITLE_SIZE);
    sauce.author = zero_padded_text(record + AUTHOR_AT, AUTHOR_SIZE);
    sauce.group = zero_padded_text(record + GROUP_AT, GROUP_SIZE);
    sauce.date = zero_padded_text(record + DATE_AT, DATE_SIZE);
    sauce.file_size = dword_at(record + FILE_SIZE_AT);
    sauce.data_type = record[DATA_TYPE_AT];
    sauce.file_type = record[FILE_TYPE_AT];
    sauce.tinfo1 = word_at(record + TINFO1_AT);
    sauce.tinfo2 = word_at(record + TINFO2_AT);
    sauce.tinfo3 = word_at(record + TINFO3_AT);
    sauce.tinfo4 = word_at(record + TINFO4_AT);
    sauce.flags = record[FLAGS_AT];
    sauce.font_name = zero_padded_text(record + FONT_NAME_AT, FONT_NAME_SIZE);

    // A comment count that does not lead to the "COMNT" mark is ignored.
    std::size_t end = start;
    const std::size_t comments = COMMENT_MARK + COMMENT_LINE * record[COMMENTS_AT];
    if (record[COMMENTS_AT] != 0 && comments <= start &&
        std::memcmp(bytes.data() + start - comments, "COMNT", COMMENT_MARK) == 0) {
        end = start - comments;
        for (const u8* line = bytes.data() + end + COMMENT_MARK; line < record; line += COMMENT_LINE)
            sauce.comments.push_back(zero_padded_text(line, COMMENT_LINE));
    }
    return {sauce, end};
}

std::vector<u8> sauce_tail(std::span<const u8> bytes) {
    const SauceSplit split = split_sauce(bytes);
    if (!split.sauce) return {};
    return {bytes.begin() + static_cast<std::ptrdiff_t>(split.content_end), bytes.end()};
}

std::vector<u8> retyped_sauce(std::span<const u8> tail, u8 data_type, u8 file_type, u32 file_size) {
    std::vector<u8> out(tail.begin(), tail.end());
    if (out.size() < SAUCE_SIZE) return out;
    u8* record = out.data() + out.size() - SAUCE_SIZE;
    put_dword(record + FILE_SIZE_AT, file_size);
    record[DATA_TYPE_AT] = data_type;
    record[FILE_TYPE_AT] = file_type;
    std::fill(record + TINFO1_AT, record + COMMENTS_AT, u8{0});
    record[FLAGS_AT] = 0;
    std::fill(record + FONT_NAME_AT, record + FONT_NAME_AT + FONT_NAME_SIZE, u8{0});
    return out;
}

}  // namespace import
