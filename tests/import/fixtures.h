#pragma once
// Small art files made by the tests: bytes from text, SAUCE records, cells.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import/art.h"

namespace fixtures {

inline std::vector<u8> bytes(std::string_view text) { return std::vector<u8>(text.begin(), text.end()); }

// Grown by resize: g++ 12 at -O3 takes an insert after a vector made from a
// short initializer list for a write past its end.
inline void append(std::vector<u8>& to, const std::vector<u8>& more) {
    const std::size_t at = to.size();
    to.resize(at + more.size());
    std::copy(more.begin(), more.end(), to.begin() + static_cast<std::ptrdiff_t>(at));
}

// Character/attribute pairs that differ: character 'A' + i % 26, attribute i.
inline std::vector<u8> pairs(std::size_t count) {
    std::vector<u8> out;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<u8>('A' + i % 26));
        out.push_back(static_cast<u8>(i));
    }
    return out;
}

struct SauceFields {
    u8 data_type = 1;
    u8 file_type = 1;
    u16 tinfo1 = 0;
    u16 tinfo2 = 0;
    u8 flags = 0;
    std::string font_name = {};
    u8 comment_lines = 0;  // lines in the comment block before the record
    u8 comments_field = 0xFF;  // the record's comment count; FFh: comment_lines
    std::string title = {}, author = {};
};

// content, the end-of-file character, the comment block and the record.
inline std::vector<u8> with_sauce(std::vector<u8> content, const SauceFields& f) {
    content.push_back(0x1A);
    if (f.comment_lines) {
        append(content, bytes("COMNT"));
        content.insert(content.end(), 64u * f.comment_lines, 'c');
    }
    std::vector<u8> record(128, 0);
    std::copy_n("SAUCE00", 7, record.begin());
    record[94] = f.data_type;
    record[95] = f.file_type;
    record[96] = low_byte(f.tinfo1), record[97] = high_byte(f.tinfo1);
    record[98] = low_byte(f.tinfo2), record[99] = high_byte(f.tinfo2);
    record[104] = f.comments_field == 0xFF ? f.comment_lines : f.comments_field;
    record[105] = f.flags;
    std::copy(f.font_name.begin(), f.font_name.end(), record.begin() + 106);
    std::copy(f.title.begin(), f.title.end(), record.begin() + 7);
    std::copy(f.author.begin(), f.author.end(), record.begin() + 42);
    append(content, record);
    return content;
}

inline std::pair<u8, u8> cell(const import::TextArt& art, unsigned row, unsigned column) {
    const std::size_t at = (std::size_t{row} * art.width + column) * 2;
    return {art.cells.at(at), art.cells.at(at + 1)};
}

// The message of the error that `action` throws, or "no error".
inline std::string error_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace fixtures
