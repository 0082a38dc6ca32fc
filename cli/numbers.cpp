#include "cli/numbers.h"

#include <exception>

namespace cli {

std::optional<unsigned long> pc_number(const std::string& text, unsigned long most) {
    std::string digits = text;
    int base = 10;
    if (digits.size() > 2 && (digits.starts_with("0x") || digits.starts_with("0X"))) {
        digits.erase(0, 2);
        base = 16;
    } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
        digits.pop_back();
        base = 16;
    }
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(digits, &used, base);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (digits.empty() || used != digits.size() || value > most) return std::nullopt;
    return value;
}

}  // namespace cli
