#include "import/detect.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "import/adf.h"
#include "import/idf.h"
#include "import/pcboard.h"
#include "import/sauce.h"
#include "import/tundra.h"
#include "writer/xbin_header.h"

namespace import {

namespace {

bool starts_with(std::span<const u8> bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::memcmp(bytes.data(), text.data(), text.size()) == 0;
}

std::optional<SourceType> by_signature(std::span<const u8> bytes) {
    if (starts_with(bytes, "\x89PNG\r\n\x1A\n")) return SourceType::png;
    if (starts_with(bytes, writer::XBIN_SIGNATURE)) return SourceType::xbin;
    if (looks_like_tundra(bytes)) return SourceType::tundra;
    if (looks_like_idf(bytes)) return SourceType::idf;
    if (looks_like_pcboard(bytes)) return SourceType::pcboard;
    return std::nullopt;
}

std::optional<SourceType> by_sauce(const std::optional<Sauce>& sauce) {
    if (!sauce) return std::nullopt;
    if (sauce->describes_text()) return SourceType::ansi;
    if (sauce->data_type == SAUCE_CHARACTER && sauce->file_type == SAUCE_PCBOARD) return SourceType::pcboard;
    if (sauce->data_type == SAUCE_CHARACTER && sauce->file_type == SAUCE_TUNDRA) return SourceType::tundra;
    if (sauce->data_type == SAUCE_BINARY_TEXT) return SourceType::bin;
    if (sauce->data_type == SAUCE_XBIN) return SourceType::xbin;
    if (sauce->data_type == SAUCE_BITMAP && sauce->file_type == SAUCE_PNG) return SourceType::png;
    return std::nullopt;
}

std::optional<SourceType> by_extension(std::string_view file_name) {
    const std::size_t dot = file_name.rfind('.');
    if (dot == std::string_view::npos || file_name.find('/', dot) != std::string_view::npos) return std::nullopt;
    std::string extension(file_name.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const SourceFormat& format : SOURCE_FORMATS)
        for (std::string_view known : format.extensions)
            if (!known.empty() && extension == known) return format.type;
    return std::nullopt;
}

// ADF and BIN have no signature; their extension names them where the
// content is as long as their layout needs: ADF's palette and font and at
// least a cell, BIN's whole cells.
bool fits_layout(SourceType type, std::size_t content_size) {
    if (type == SourceType::adf) return content_size >= ADF_IMAGE_OFFSET + 2;
    if (type == SourceType::bin) return content_size >= 2;
    return false;
}

}  // namespace

Detected detect_source(std::string_view file_name, std::span<const u8> bytes) {
    const SauceSplit split = split_sauce(bytes);
    const std::optional<SourceType> sauce_type = by_sauce(split.sauce);
    const std::optional<SourceType> named = by_extension(file_name);
    auto contradicting = [&](SourceType type, const char* by) {
        Detected found{type, std::nullopt};
        if (sauce_type && *sauce_type != type)
            found.note = fmt::format("its SAUCE record says {}; it is read as {} by its {}",
                                     source_format(*sauce_type).title, source_format(type).title, by);
        return found;
    };
    if (std::optional<SourceType> type = by_signature(bytes)) return contradicting(*type, "content");
    if (named && fits_layout(*named, split.content_end)) return contradicting(*named, "extension");
    if (sauce_type) return {sauce_type, std::nullopt};
    return {named, std::nullopt};
}

std::optional<SourceType> detect_source_type(std::string_view file_name, std::span<const u8> bytes) {
    return detect_source(file_name, bytes).type;
}

}  // namespace import
