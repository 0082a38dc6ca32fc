#include "cli/sauce_report.h"

#include <fmt/core.h>

#include <string>

#include "charset/cp437.h"
#include "cli/report.h"
#include "import/sauce.h"

namespace cli {
namespace {

std::string text(const std::string& cp437) { return charset::cp437_text(cp437); }

}  // namespace

void print_sauce(std::span<const u8> tail) {
    const import::SauceSplit split = import::split_sauce(tail);
    if (!split.sauce) return;
    const import::Sauce& s = *split.sauce;
    print_line("sauce title", text(s.title));
    print_line("sauce author", text(s.author));
    print_line("sauce group", text(s.group));
    print_line("sauce date", s.date);
    print_line("sauce file size", s.file_size);
    print_line("sauce data type", fmt::format("{} / file type {}", s.data_type, s.file_type));
    print_line("sauce tinfo", fmt::format("{} {} {} {}", s.tinfo1, s.tinfo2, s.tinfo3, s.tinfo4));
    print_line("sauce flags", hex8(s.flags));
    print_line("sauce font", text(s.font_name));
    print_line("sauce comments", s.comments.size());
    for (const std::string& line : s.comments) print_line("comment", text(line));
}

}  // namespace cli
