#pragma once
// The `name: value` lines that the commands print.

#include <fmt/core.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace cli {

inline std::string hex8(u8 value) { return fmt::format("{:02X}h", value); }
inline std::string hex16(u16 value) { return fmt::format("{:04X}h", value); }

template <class Value> std::string report_line(std::string_view name, const Value& value) {
    return fmt::format("{}: {}\n", name, value);
}

template <class Value> void print_line(std::FILE* out, std::string_view name, const Value& value) {
    fmt::print(out, "{}", report_line(name, value));
}

template <class Value> void print_line(std::string_view name, const Value& value) {
    print_line(stdout, name, value);
}

}  // namespace cli
