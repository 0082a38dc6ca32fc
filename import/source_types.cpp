#include "import/source_types.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "import/error.h"

namespace import {
namespace {

constexpr bool in_type_order() {
    for (std::size_t i = 0; i < SOURCE_FORMATS.size(); ++i)
        if (static_cast<std::size_t>(SOURCE_FORMATS[i].type) != i) return false;
    return SOURCE_FORMATS.size() == static_cast<std::size_t>(SourceType::idf) + 1;
}
static_assert(in_type_order(), "SOURCE_FORMATS holds one row for each SourceType, in its order");

bool detected(const SourceFormat& format) { return !format.extensions[0].empty(); }

// "a, b or c"
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? " or " : ", ") + items[i];
    return text;
}

}  // namespace

const SourceFormat& source_format(SourceType type) { return SOURCE_FORMATS[static_cast<std::size_t>(type)]; }

std::string_view source_type_name(SourceType type) { return source_format(type).name; }

SourceType parse_source_type(std::string_view name) {
    for (const SourceFormat& format : SOURCE_FORMATS)
        if (name == format.name) return format.type;
    fail(fmt::format("unknown art type \"{}\": {}", name, source_type_names()));
}

std::string source_type_names() {
    std::vector<std::string> names;
    for (const SourceFormat& format : SOURCE_FORMATS) names.emplace_back(format.name);
    return listed(names);
}

std::string detected_titles() {
    std::vector<std::string> titles;
    for (const SourceFormat& format : SOURCE_FORMATS)
        if (detected(format)) titles.emplace_back(format.title);
    return fmt::format("{}", fmt::join(titles, ", "));
}

std::string detected_extensions() {
    std::vector<std::string> kinds;
    for (const SourceFormat& format : SOURCE_FORMATS) {
        if (!detected(format)) continue;
        std::string kind;
        for (std::string_view extension : format.extensions)
            if (!extension.empty()) kind += fmt::format("{} ", extension);
        kinds.push_back(kind + std::string(format.title));
    }
    return fmt::format("{}", fmt::join(kinds, ", "));
}

}  // namespace import
