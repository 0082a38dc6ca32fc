#include "import/error.h"

#include <stdexcept>

namespace import {

void fail(const std::string& message) { throw std::runtime_error(message); }

}  // namespace import
