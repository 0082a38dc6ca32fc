#include "import/bin.h"

#include "import/sauce.h"

namespace import {

TextArt read_bin(std::span<const u8> bytes, std::optional<u16> width) {
    const SauceSplit split = split_sauce(bytes);
    const std::optional<Sauce>& sauce = split.sauce;
    const bool binary_text = sauce && sauce->data_type == SAUCE_BINARY_TEXT;
    unsigned columns = 80;
    if (width) columns = *width;
    else if (binary_text && sauce->file_type != 0) columns = 2u * sauce->file_type;

    TextArt art = art_from_pairs(without_end_of_file(bytes.first(split.content_end)), columns, "BIN file");
    if (binary_text) {
        art.ice = sauce->ice();
        art.letter_spacing = sauce->letter_spacing();
        art.font_name = sauce->font_name;
    }
    return art;
}

}  // namespace import
