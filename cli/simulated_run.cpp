#include "cli/simulated_run.h"

#include <fmt/core.h>

#include <optional>

#include "reader/screen_file_reader.h"
#include "reader/screen_file_verdict.h"

namespace cli {

std::string one_line(const std::string& console) {
    std::string line;
    for (char c : console) {
        if (c != '\r' && c != '\n') line += c;
        else if (!line.empty() && line.back() != ' ') line += ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

void check_screen_file(std::span<const u8> file) {
    std::optional<reader::ScreenFileInfo> info;
    try {
        info = reader::read_screen_file(file);
    } catch (const reader::ScreenFileError& e) {
        throw std::runtime_error(fmt::format("not a screen file: {}", e.what()));
    }
    reader::check_runnable(file, *info);
}

void check_harmless(std::span<const u8> file) {
    std::optional<reader::ScreenFileInfo> info;
    try {
        info = reader::read_screen_file(file);
    } catch (const reader::ScreenFileError&) {
        return;
    }
    reader::check_runnable(file, *info);
}

std::runtime_error viewer_refusal(const std::string& adapter, const std::string& console) {
    return std::runtime_error(fmt::format("the viewer refuses it on a simulated {}: {}", adapter, one_line(console)));
}

}  // namespace cli
