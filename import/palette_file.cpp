#include "import/palette_file.h"

#include <fmt/core.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "files/whole_file.h"
#include "import/error.h"

namespace import {
namespace {

constexpr std::size_t RAW_PALETTE_SIZE = 48;
constexpr std::size_t COLOURS = 16;

Palette16 raw_palette(std::span<const u8> bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] > 63)
            fail(fmt::format("byte {} is {}; a 48-byte palette holds 6-bit values, 0-63", i, bytes[i]));
    Palette16 colours;
    for (std::size_t i = 0; i < COLOURS; ++i) colours[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    return colours;
}

std::string_view trimmed(std::string_view line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    return line;
}

bool is_colour(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return false;
    for (char c : text.substr(1))
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

Rgb six_bit(std::string_view text) {
    const unsigned long value = std::stoul(std::string(text.substr(1)), nullptr, 16);
    return {static_cast<u8>((value >> 18) & 0x3F), static_cast<u8>((value >> 10) & 0x3F),
            static_cast<u8>((value >> 2) & 0x3F)};
}

Palette16 text_palette(std::string_view text) {
    std::vector<Rgb> colours;
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (line.empty()) continue;
        if (!is_colour(line)) fail(fmt::format("line {} is not a colour: write #RRGGBB", number));
        colours.push_back(six_bit(line));
    }
    if (colours.size() != COLOURS) fail(fmt::format("it holds {} colours; a palette has 16", colours.size()));
    Palette16 palette;
    std::copy(colours.begin(), colours.end(), palette.begin());
    return palette;
}

}  // namespace

Palette16 parse_palette(std::span<const u8> bytes) {
    if (bytes.size() == RAW_PALETTE_SIZE) return raw_palette(bytes);
    return text_palette(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<Palette16> chosen_palette(const std::string& path) {
    if (path == "default") return std::nullopt;
    return files::naming(path, [&] { return parse_palette(files::read_file(path)); });
}

}  // namespace import
