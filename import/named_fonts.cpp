#include "import/named_fonts.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "files/whole_file.h"
#include "import/pixel_outline_font.h"
#include "import/psf.h"
#include "import/sauce.h"
#include "sim/video/rom_fonts.h"

namespace import {
namespace {

namespace fs = std::filesystem;

// Where Debian's console-data puts its fonts.
const fs::path CONSOLE_FONTS = "/usr/share/consolefonts";
constexpr u8 DEFAULT_HEIGHT = 16;
// Debian's fonts-amiga: the Workbench's Topaz, for every Topaz the SAUCE names.
const fs::path AMIGA_FONT = "/usr/share/fonts/truetype/amiga/Amiga-Regular.ttf";
constexpr std::string_view AMIGA_TOPAZ = "Amiga Topaz";
constexpr const char* ROM_CODE_PAGE = "cp437";

// Code page -> heights -> file, from names like cp850-8x16.psf.gz.
std::map<std::string, std::map<unsigned, fs::path>> console_code_pages() {
    static const std::regex pattern(R"((cp[0-9]+)-8x([0-9]+)\.psf(\.gz)?)");
    std::map<std::string, std::map<unsigned, fs::path>> pages;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(CONSOLE_FONTS, error)) {
        std::smatch match;
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, match, pattern) && match[1] != ROM_CODE_PAGE)
            pages[match[1]][static_cast<unsigned>(std::stoul(match[2]))] = entry.path();
    }
    return pages;
}

std::string heights(const std::set<unsigned>& sizes) {
    std::string text;
    for (unsigned h : sizes) text += fmt::format("{}8x{}", text.empty() ? "" : " ", h);
    return text;
}

ArtFont rom_font(u8 height) {
    const std::span<const u8> glyphs = sim::rom_font(height);
    return {height, std::vector<u8>(glyphs.begin(), glyphs.end())};
}

// The font of that name; none when `name` names no font (a path, say).
// Throws std::runtime_error with one line when the font cannot be read.
std::optional<ArtFont> named_font(const std::string& name) {
    static const std::regex pattern(R"((cp[0-9]+)(-8x([0-9]+))?)");
    std::smatch match;
    if (!std::regex_match(name, match, pattern)) return std::nullopt;
    const unsigned height = match[3].matched ? static_cast<unsigned>(std::stoul(match[3])) : DEFAULT_HEIGHT;
    if (match[1] == ROM_CODE_PAGE) {
        if (height != 8 && height != 14 && height != 16)
            throw std::runtime_error(fmt::format("{}: the ROM fonts are 8x8, 8x14 and 8x16", name));
        return rom_font(static_cast<u8>(height));
    }
    const auto pages = console_code_pages();
    const auto page = pages.find(match[1]);
    if (page == pages.end() || !page->second.count(height))
        throw std::runtime_error(fmt::format("no font {}: vitrine make --font list names them", name));
    const std::string path = page->second.at(height).string();
    return files::naming(path, [&] { return text_font(read_psf(files::read_file(path))); });
}

// The font that a SAUCE font name asks for.
SauceFont sauce_font(const std::string& font_name) {
    static const std::regex ibm(R"(IBM (VGA|EGA|VGA50|EGA43|VGA25G)( ([0-9]+))?)");
    std::smatch match;
    if (font_name.empty()) return {};
    const std::string lacking = fmt::format("vitrine has no font \"{}\" (its SAUCE font): the adapter's own is used", font_name);
    if (font_name.starts_with(AMIGA_TOPAZ)) {
        if (!fs::exists(AMIGA_FONT)) return {std::nullopt, lacking};
        return {files::naming(AMIGA_FONT.string(),
                              [] { return read_pixel_outline_font(files::read_file(AMIGA_FONT.string())); }),
                std::nullopt};
    }
    if (!std::regex_match(font_name, match, ibm)) return {std::nullopt, lacking};
    if (!match[3].matched || match[3] == "437") return {};
    const bool small = match[1] == "VGA50" || match[1] == "EGA43";
    try {
        return {named_font(fmt::format("cp{}-8x{}", match[3].str(), small ? 8 : DEFAULT_HEIGHT)), std::nullopt};
    } catch (const std::runtime_error&) {
        return {std::nullopt, lacking};
    }
}

}  // namespace

std::vector<std::string> font_name_list() {
    std::vector<std::string> names = {fmt::format("{} ({}, IBM's ROM fonts)", ROM_CODE_PAGE, heights({8, 14, 16}))};
    for (const auto& [page, files] : console_code_pages()) {
        std::set<unsigned> sizes;
        for (const auto& [height, path] : files) sizes.insert(height);
        names.push_back(fmt::format("{} ({})", page, heights(sizes)));
    }
    return names;
}

ArtFont load_font(const std::string& name_or_path) {
    if (std::optional<ArtFont> named = named_font(name_or_path)) return *named;
    return files::naming(name_or_path, [&] { return text_font(read_psf(files::read_file(name_or_path))); });
}

SauceFont sauce_font_of(SourceType type, std::span<const u8> bytes) {
    if (type != SourceType::ansi && type != SourceType::bin && type != SourceType::pcboard)
        return {};
    const std::optional<Sauce> sauce = split_sauce(bytes).sauce;
    return sauce ? sauce_font(sauce->font_name) : SauceFont{};
}

}  // namespace import
