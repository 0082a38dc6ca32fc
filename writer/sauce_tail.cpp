#include "writer/sauce_tail.h"

namespace writer {

void append_sauce_tail(std::vector<u8>& file, std::size_t tail_at, std::span<const u8> sauce) {
    if (sauce.empty()) return;
    file.resize(tail_at, 0);
    file.push_back(SAUCE_TAIL_MARK);
    file.insert(file.end(), sauce.begin(), sauce.end());
}

}  // namespace writer
