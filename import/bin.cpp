#include "import/bin.h"

#include "import/sauce.h"

namespace import {

namespace {

constexpr u16 PICTURE_WIDTHS[] = {160, 80, 132, 40};

std::optional<u16> sauce_width(const std::optional<Sauce>& sauce) {
    if (!sauce || sauce->data_type != SAUCE_BINARY_TEXT || sauce->file_type == 0) return std::nullopt;
    return static_cast<u16>(2u * sauce->file_type);
}

}  // namespace

TextArt read_bin(std::span<const u8> bytes, std::optional<u16> width) {
    const SauceSplit split = split_sauce(bytes);
    const std::optional<Sauce>& sauce = split.sauce;
    const bool binary_text = sauce && sauce->data_type == SAUCE_BINARY_TEXT;
    const unsigned columns = width ? *width : sauce_width(sauce).value_or(80);

    TextArt art = art_from_pairs(without_end_of_file(bytes.first(split.content_end)), columns, "BIN file");
    if (binary_text) {
        art.ice = sauce->ice();
        art.letter_spacing = sauce->letter_spacing();
        art.legacy_aspect = sauce->legacy_aspect();
        art.font_name = sauce->font_name;
    }
    return art;
}

}  // namespace import

namespace import {

u16 picture_bin_width(std::span<const u8> bytes) {
    const SauceSplit split = split_sauce(bytes);
    if (const std::optional<u16> width = sauce_width(split.sauce)) return *width;
    const std::size_t cells = without_end_of_file(bytes.first(split.content_end)).size() / 2;
    for (u16 width : PICTURE_WIDTHS)
        if (cells % width == 0) return width;
    return PICTURE_WIDTHS[0];
}

}  // namespace import
