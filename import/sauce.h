#pragma once
// SAUCE, the 128-byte record that art files carry at their end, with its
// optional comment block and the end-of-file character before both.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/types.h"

namespace import {

constexpr std::size_t SAUCE_SIZE = 128;

constexpr u8 SAUCE_CHARACTER = 1;  // DataType: ASCII, ANSI, ...
constexpr u8 SAUCE_BITMAP = 2;
constexpr u8 SAUCE_BINARY_TEXT = 5;
constexpr u8 SAUCE_XBIN = 6;

constexpr u8 SAUCE_ASCII = 0;  // FileType of character data
constexpr u8 SAUCE_ANSI = 1;
constexpr u8 SAUCE_ANSIMATION = 2;
constexpr u8 SAUCE_PCBOARD = 4;
constexpr u8 SAUCE_TUNDRA = 8;
constexpr u8 SAUCE_PNG = 10;   // FileType of bitmap data

struct Sauce {
    std::string title, author, group;
    std::string date;  // CCYYMMDD
    u32 file_size = 0;  // of the art without the record
    u8 data_type = 0;
    u8 file_type = 0;
    u16 tinfo1 = 0;  // character data: width
    u16 tinfo2 = 0;  // character data: lines
    u16 tinfo3 = 0, tinfo4 = 0;
    u8 flags = 0;
    std::string font_name;
    std::vector<std::string> comments;  // the comment block's lines, when it is there

    bool describes_text() const;        // character data of ASCII, ANSI or ANSiMation
    bool has_text_flags() const;        // those, or binary text
    bool ice() const { return flags & 1; }
    u8 letter_spacing() const;          // 8, 9, or 0 when not given
    bool legacy_aspect() const;         // drawn stretched, as a 4:3 monitor shows it
};

struct SauceSplit {
    std::optional<Sauce> sauce;
    std::size_t content_end = 0;  // where the art's own bytes end: the comment block or the record begins
};

// Finds the record at the end of `bytes`. Without one, the content is the
// whole file. The end-of-file character is left to the reader, because a
// binary image may end in the same byte.
SauceSplit split_sauce(std::span<const u8> bytes);

// The comment block and the record at the end of `bytes`, as a screen file
// keeps them; empty without a record.
std::vector<u8> sauce_tail(std::span<const u8> bytes);

// A kept tail made to describe another file: its data and file type, its
// size; the type information fields, which describe the old file, cleared.
std::vector<u8> retyped_sauce(std::span<const u8> tail, u8 data_type, u8 file_type, u32 file_size);

}  // namespace import
