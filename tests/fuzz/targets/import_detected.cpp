// Art whose kind is detected from its content and name. Input: a byte that
// picks the file name, then the art.

#include <array>

#include "targets/imported.h"

namespace fuzz {

bool import_detected(Input input) {
    static constexpr std::array<std::string_view, 11> NAMES = {
        "ART", "art.ans", "ART.BIN", "art.xb", "art.adf", "art.png", "art.nfo", "dir.bin/art", "art.pcb", "ART.TND",
        "art.idf"};
    if (input.empty()) return false;
    return check_import(NAMES[input[0] % NAMES.size()], input.subspan(1), {});
}

}  // namespace fuzz
