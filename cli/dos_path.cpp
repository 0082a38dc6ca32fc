#include "cli/dos_path.h"

#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <cctype>
#include <filesystem>
#include <string_view>

namespace cli {

namespace {

// Longer paths do not fit DOS's 64-character directory path and drive.
constexpr std::size_t MOST_PATH = 67;

bool dos_name_character(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x80 && (std::isalnum(u) || std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos);
}

std::string capitals(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A name and extension of DOS characters, each cut to DOS's length when
// `cut`, else refused when longer.
bool dos_name(std::string_view name, bool cut, std::string& out) {
    const std::size_t dot = name.find('.');
    std::string base(name.substr(0, dot)), extension(dot == std::string_view::npos ? "" : name.substr(dot + 1));
    if (base.empty() || extension.find('.') != std::string::npos) return false;
    if (dot != std::string_view::npos && extension.empty()) return false;
    for (char c : base + extension)
        if (!dos_name_character(c)) return false;
    if (!cut && (base.size() > 8 || extension.size() > 3)) return false;
    out = capitals(base.substr(0, 8)) + (extension.empty() ? "" : "." + capitals(extension.substr(0, 3)));
    return true;
}

}  // namespace

std::string checked_dos_path(const std::string& path) {
    auto refuse = [&](std::string_view why) {
        throw CLI::ValidationError(fmt::format("--path: '{}' is not a path DOS gives a program: {}", path, why));
    };
    if (path.size() < 4 || !std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\')
        refuse("it begins with a drive and a backslash, as C:\\");
    if (path.size() > MOST_PATH) refuse(fmt::format("it has more than {} characters", MOST_PATH));
    std::string checked = capitals(path.substr(0, 3));
    std::string_view rest = std::string_view(path).substr(3);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        std::string name;
        if (!dos_name(rest.substr(0, slash), false, name)) refuse("each name has up to 8 characters and an extension of up to 3");
        checked += name;
        if (slash == std::string_view::npos) break;
        if (slash + 1 == rest.size()) refuse("it ends in a file name");
        checked += '\\';
        rest = rest.substr(slash + 1);
    }
    return checked;
}

std::string dos_program_path(const std::string& host_file, bool as_screen_file) {
    const std::filesystem::path path(host_file);
    const std::string name = as_screen_file ? path.stem().string() + ".EXE" : path.filename().string();
    std::string dos;
    if (!dos_name(name, true, dos))
        throw CLI::ValidationError(
            fmt::format("the file name '{}' has no DOS form; give the program's path with --path", name));
    return "C:\\" + dos;
}

std::string shown_program_path(const std::string& host_file, bool as_screen_file) {
    try {
        return dos_program_path(host_file, as_screen_file);
    } catch (const CLI::ValidationError&) {
        return "C:\\SCREEN.EXE";
    }
}

bool runs_under_dos(const std::string& dos_path) {
    return dos_path.ends_with(".EXE") || dos_path.ends_with(".COM");
}

}  // namespace cli
