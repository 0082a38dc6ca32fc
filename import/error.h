#pragma once
// Importers report bad input as std::runtime_error with one line of text.

#include <string>

namespace import {

[[noreturn]] void fail(const std::string& message);

}  // namespace import
