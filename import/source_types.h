#pragma once
// The kinds of art that make reads, in one table: their names, the
// extensions that detect them, and which of the text options each takes.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace import {

enum class SourceType : u8 { ansi, bin, xbin, adf, raw, png, pcboard, tundra, idf };

// Where the width of a text screen comes from.
enum class TextWidth : u8 {
    wrapped,  // the art wraps at a width that may be named (ANSI, BIN)
    exact,    // the screen's columns, as named (raw dumps)
    own,      // the art's own (XBin, ADF); none for graphics
};

struct SourceFormat {
    SourceType type;
    std::string_view name;   // as it is named to make: "ansi"
    std::string_view title;  // as help texts name it: "ANSI"
    std::string_view what;   // as messages name a source of it: "ansi art"
    std::array<std::string_view, 5> extensions;  // lower case; none: never guessed
    TextWidth width;
    bool graphics;  // a graphics screen: rows, fonts, palettes and attributes mean nothing
};

// In the order of SourceType.
inline constexpr std::array<SourceFormat, 9> SOURCE_FORMATS = {{
    {SourceType::ansi, "ansi", "ANSI", "ansi art", {".ans", ".asc", ".txt", ".nfo", ".diz"}, TextWidth::wrapped, false},
    {SourceType::bin, "bin", "BIN", "bin art", {".bin"}, TextWidth::wrapped, false},
    {SourceType::xbin, "xbin", "XBin", "xbin art", {".xb", ".xbin"}, TextWidth::own, false},
    {SourceType::adf, "adf", "ADF", "adf art", {".adf"}, TextWidth::own, false},
    {SourceType::raw, "raw", "raw dump", "a raw dump", {}, TextWidth::exact, false},
    {SourceType::png, "png", "PNG", "a graphics screen", {".png"}, TextWidth::own, true},
    {SourceType::pcboard, "pcboard", "PCBoard", "pcboard art", {".pcb"}, TextWidth::wrapped, false},
    {SourceType::tundra, "tundra", "TundraDraw", "tundradraw art", {".tnd"}, TextWidth::own, false},
    {SourceType::idf, "idf", "iCE Draw", "ice draw art", {".idf"}, TextWidth::own, false},
}};

const SourceFormat& source_format(SourceType type);

std::string_view source_type_name(SourceType type);
SourceType parse_source_type(std::string_view name);

// What the names and titles are in sentences: "ansi, bin, xbin, adf, raw,
// png, pcboard, tundra or idf"; "ANSI, BIN, XBin, ADF, PNG, ..." (the kinds
// that are detected); ".ans .asc .txt .nfo .diz ANSI, .bin BIN, ..." (each
// with its extensions).
std::string source_type_names();
std::string detected_titles();
std::string detected_extensions();

}  // namespace import
